#include "import/json_resume.h"

#include <array>

#include "import/diagnostics.h"

namespace import_resume {
namespace {

using nlohmann::json;

const json& EmptyObject() {
  static const json empty = json::object();
  return empty;
}

std::string TypeName(const json& value) {
  if (value.is_null()) return "null";
  const std::string name = value.type_name();
  return (value.is_array() || value.is_object() ? "an " : "a ") + name;
}

[[noreturn]] void WrongType(const std::string& path, std::string_view expected, const json& found) {
  throw InputError("expected " + std::string(expected) + ", found " + TypeName(found), path);
}

Text TextOf(const json& value, std::string path) {
  if (value.is_null()) return {std::move(path), {}};
  if (value.is_string()) return {std::move(path), value.get<std::string>()};
  if (value.is_number()) return {std::move(path), value.dump()};
  WrongType(path, "a string", value);
}

// The schema's sections: a document holding none of them is not a resume.
constexpr std::array<std::string_view, 13> kSections = {
    "basics", "work",      "volunteer", "education",  "awards",   "certificates", "publications",
    "skills", "languages", "interests", "references", "projects", "meta"};

// Line and column (counted in characters) of a byte offset.
std::pair<int, int> LineAndColumn(std::string_view bytes, size_t offset) {
  int line = 1;
  int column = 1;
  for (size_t at = 0; at < offset && at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == '\n') {
      ++line;
      column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      ++column;
    }
  }
  return {line, column};
}

// nlohmann-json's message without its own prefix and place, which are given in our form.
std::string ParseMessage(const json::parse_error& error) {
  std::string message = error.what();
  const size_t place = message.find("column ");
  if (place != std::string::npos) {
    const size_t colon = message.find(": ", place);
    if (colon != std::string::npos) message.erase(0, colon + 2);
  }
  return message;
}

}  // namespace

Node::Node(const json& value, std::string path) : value_(&value), path_(std::move(path)) {
  if (!value.is_object()) WrongType(path_, "an object", value);
}

const json* Node::Member(std::string_view key) const {
  const auto found = value_->find(key);
  if (found == value_->end() || found->is_null()) return nullptr;
  return &*found;
}

std::string Node::MemberPath(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

Text Node::String(std::string_view key) const {
  const json* member = Member(key);
  return member ? TextOf(*member, MemberPath(key)) : Text{MemberPath(key), {}};
}

Text Node::FirstString(std::initializer_list<std::string_view> keys) const {
  for (std::string_view const key : keys) {
    Text text = String(key);
    if (!text.Empty()) return text;
  }
  return String(*keys.begin());
}

Node Node::Object(std::string_view key) const {
  const json* member = Member(key);
  return Node(member ? *member : EmptyObject(), MemberPath(key));
}

std::vector<Node> Node::Objects(std::string_view key) const {
  std::vector<Node> nodes;
  const json* member = Member(key);
  if (!member) return nodes;
  const std::string path = MemberPath(key);
  if (!member->is_array()) WrongType(path, "an array", *member);
  for (size_t i = 0; i < member->size(); ++i)
    nodes.emplace_back((*member)[i], path + "[" + std::to_string(i) + "]");
  return nodes;
}

std::vector<Text> Node::Strings(std::string_view key) const {
  std::vector<Text> texts;
  const json* member = Member(key);
  if (!member) return texts;
  const std::string path = MemberPath(key);
  if (!member->is_array()) WrongType(path, "an array", *member);
  for (size_t i = 0; i < member->size(); ++i)
    texts.push_back(TextOf((*member)[i], path + "[" + std::to_string(i) + "]"));
  return texts;
}

bool Node::HasContent(std::string_view key) const {
  const json* member = Member(key);
  if (!member) return false;
  if (member->is_string()) return !member->get<std::string>().empty();
  return !member->empty();
}

json ParseJsonResume(std::string_view bytes) {
  json document;
  try {
    document = json::parse(bytes.begin(), bytes.end());
  } catch (const json::parse_error& error) {
    const size_t offset = error.byte > 0 ? error.byte - 1 : 0;
    const auto [line, column] = LineAndColumn(bytes, offset);
    throw InputError("invalid JSON: " + ParseMessage(error), {}, line, column);
  }
  if (!document.is_object())
    throw InputError("not a JSON Resume object: the document is " + TypeName(document) +
                     ", not an object");
  for (std::string_view const section : kSections) {
    if (document.contains(section)) return document;
  }
  throw InputError(
      "not a JSON Resume object: it has none of the sections basics, work, education, skills, "
      "languages, projects, volunteer, awards, certificates, publications, interests, "
      "references");
}

}  // namespace import_resume
