// What the importer tells its user: warnings for every compromise, each naming the place in the
// JSON input it concerns, and the one error that stops an import before anything is written.
// Messages are UTF-8; JSON text inside one is quoted with pc::QuotedForMessage, and each line is
// escaped for the user's locale when it is printed.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace import_resume {

struct Warning {
  std::string path;  // a JSON path such as work[2].highlights[5], or a file name
  std::string message;
};

// How many warnings of one kind are shown before the rest are counted in one line.
inline constexpr size_t kShownOfAKind = 5;

// Every compromise of an import, kept as it will be printed: of each kind (the same message at
// the same place in another entry, such as every job left out) only the first few and a count,
// so a document of a hundred thousand entries does not keep a hundred thousand warnings.
class Diagnostics {
 public:
  explicit Diagnostics(size_t shown_of_a_kind = kShownOfAKind)
      : shown_of_a_kind_(shown_of_a_kind) {}

  // The same warning for the same place is kept once, however many files it shows in.
  void Warn(std::string_view path, std::string_view message);
  // A warning its caller gives only once for its place (one for each entry of a list, say): it
  // is counted without a record that it was given.
  void WarnOnce(std::string_view path, std::string_view message);

  // The warnings in their order, the last shown of a kind followed by one line that counts the
  // rest.
  std::vector<Warning> Shown() const;

 private:
  void Count(std::string_view path, std::string_view message);

  struct Kept {
    Warning warning;
    size_t kind;
  };

  size_t shown_of_a_kind_;
  std::vector<Kept> kept_;
  std::unordered_map<std::string, size_t> kinds_;  // a kind and its place in `totals_`
  std::vector<size_t> totals_;
  // Warnings already given, by a hash of their place and message (not the text itself, which
  // would take as much memory as all the warnings).
  std::unordered_set<size_t> known_;
};

// An input that cannot be imported. Line and column are set for a JSON syntax error, the path
// for a value of the wrong type.
class InputError : public std::runtime_error {
 public:
  explicit InputError(const std::string& message, std::string path = {}, int line = 0,
                      int column = 0)
      : std::runtime_error(message), path_(std::move(path)), line_(line), column_(column) {}

  const std::string& Path() const { return path_; }
  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  std::string path_;
  int line_;
  int column_;
};

}  // namespace import_resume
