// What the importer tells its user: warnings for every compromise, each naming the place in the
// JSON input it concerns, and the one error that stops an import before anything is written.
// Messages are UTF-8; JSON text inside one is quoted with pc::QuotedForMessage, and each line is
// escaped for the user's locale when it is printed.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace import_resume {

struct Warning {
  std::string path;  // a JSON path such as work[2].highlights[5], or a file name
  std::string message;
};

class Diagnostics {
 public:
  // The same warning for the same place is kept once, however many files it shows in.
  void Warn(std::string_view path, std::string_view message);
  const std::vector<Warning>& Warnings() const { return warnings_; }

 private:
  std::vector<Warning> warnings_;
  std::unordered_set<std::string> known_;
};

// How many warnings of one kind are shown before the rest are counted in one line.
inline constexpr size_t kShownOfAKind = 5;

// The warnings as they are printed: in their order, but of each kind (the same message at the
// same place in another entry, such as every job left out) only the first `shown_of_a_kind`,
// the last of them followed by one line that counts the rest.
std::vector<Warning> ShownWarnings(const std::vector<Warning>& warnings,
                                   size_t shown_of_a_kind = kShownOfAKind);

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
