// The JSON Resume input: parsed with nlohmann-json, then read through nodes that know their own
// JSON path, so every warning and error can name the value it is about.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace import_resume {

class Diagnostics;

// A text value of the input, in UTF-8, with the path it came from.
struct Text {
  std::string path;
  std::string value;

  bool Empty() const { return value.empty(); }
};

// One object of the input. Absent and null values read as empty; a value of another type than
// the schema's is an InputError naming its path. The nodes within it warn to the same
// diagnostics.
class Node {
 public:
  Node(const nlohmann::json& value, std::string path, Diagnostics& diagnostics);

  const std::string& Path() const { return path_; }
  // A string member; a number is taken as it is written (postal codes often are numbers), with a
  // warning naming its path.
  Text String(std::string_view key) const;
  // The first of several members that is not empty (older names of the same member).
  Text FirstString(std::initializer_list<std::string_view> keys) const;
  Node Object(std::string_view key) const;
  std::vector<Node> Objects(std::string_view key) const;
  std::vector<Text> Strings(std::string_view key) const;
  bool HasContent(std::string_view key) const;

 private:
  const nlohmann::json* Member(std::string_view key) const;
  std::string MemberPath(std::string_view key) const;

  Text TextOf(const nlohmann::json& value, std::string path) const;

  const nlohmann::json* value_;
  std::string path_;
  Diagnostics* diagnostics_;
};

// Parses the input; a syntax error is an InputError with its line and column, and a document
// that is not a JSON Resume object (not an object, or holding none of the schema's sections)
// is one too. A number beyond the range of a double is no error: it is kept as the text it is
// written as, so it matters only where a value is read.
nlohmann::json ParseJsonResume(std::string_view bytes);

}  // namespace import_resume
