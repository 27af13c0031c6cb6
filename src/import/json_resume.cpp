#include "import/json_resume.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "import/diagnostics.h"
#include "import/text_form.h"

namespace import_resume {
namespace {

using nlohmann::json;

const json& EmptyObject() {
  static const json kEmpty = json::object();
  return kEmpty;
}

std::string TypeName(const json& value) {
  if (value.is_null()) return "null";
  const std::string name = value.type_name();
  return (value.is_array() || value.is_object() ? "an " : "a ") + name;
}

[[noreturn]] void WrongType(const std::string& path, std::string_view expected, const json& found) {
  throw InputError("expected " + std::string(expected) + ", found " + TypeName(found), path);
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

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The length of the JSON number at the start of `text` (0 where none begins there).
size_t NumberLength(std::string_view text) {
  size_t at = 0;
  auto digits = [&] {
    const size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at - start;
  };
  if (at < text.size() && text[at] == '-') ++at;
  if (at < text.size() && text[at] == '0') {
    ++at;
  } else if (digits() == 0) {
    return 0;
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (digits() == 0) return 0;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (digits() == 0) return 0;
  }
  return at;
}

bool BeyondADouble(std::string_view number) {
  const std::string written(number);
  return !std::isfinite(std::strtod(written.c_str(), nullptr));
}

// What the parser needs to know of a document before it parses it. nlohmann-json stops at a
// number no double holds, wherever it stands: each such number is put in quotes, so the
// document parses and the number is read as what it is written as, and the offsets of the
// quotes put in (in the new text) map a parse error's place back.
struct Scanned {
  std::optional<std::string> quoted;  // the text with its huge numbers quoted, where it has any
  std::vector<size_t> inserted;
  int deepest = 0;  // how deep arrays and objects nest
};

Scanned Scan(std::string_view bytes) {
  Scanned scanned;
  std::optional<std::string>& quoted = scanned.quoted;
  size_t copied = 0;
  bool in_string = false;
  int depth = 0;
  for (size_t at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (in_string) {
      if (c == '\\') {
        ++at;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
      continue;
    }
    if (c == '[' || c == '{') scanned.deepest = std::max(scanned.deepest, ++depth);
    if (c == ']' || c == '}') --depth;
    if (c != '-' && !IsDigit(c)) continue;
    const size_t length = NumberLength(bytes.substr(at));
    if (length == 0) continue;
    const std::string_view number = bytes.substr(at, length);
    if (BeyondADouble(number)) {
      if (!quoted) quoted.emplace().reserve(bytes.size() + 64);
      quoted->append(bytes.substr(copied, at - copied));
      scanned.inserted.push_back(quoted->size());
      quoted->push_back('"');
      quoted->append(number);
      scanned.inserted.push_back(quoted->size());
      quoted->push_back('"');
      copied = at + length;
    }
    at += length - 1;
  }
  if (quoted) quoted->append(bytes.substr(copied));
  return scanned;
}

// No part of the schema lies deeper than a few levels, so what does is never read; in a
// document that nests deeper it is not kept (a million levels would otherwise take far more
// memory than they have bytes). Its container stays, so a value of the wrong type is still
// named. Parsing with the callback is slower, so only such a document is.
constexpr int kDeepestKept = 16;

json Parse(std::string_view text, int deepest) {
  if (deepest <= kDeepestKept) return json::parse(text.begin(), text.end());
  return json::parse(
      text.begin(), text.end(), [](int depth, json::parse_event_t event, const json&) {
        return depth <= kDeepestKept || event == json::parse_event_t::key ||
               event == json::parse_event_t::object_end || event == json::parse_event_t::array_end;
      });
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

Node::Node(const json& value, std::string path, Diagnostics& diagnostics)
    : value_(&value), path_(std::move(path)), diagnostics_(&diagnostics) {
  if (!value.is_object()) WrongType(path_, "an object", value);
}

Text Node::TextOf(const json& value, std::string path) const {
  if (value.is_null()) return {std::move(path), {}};
  if (value.is_string()) return {std::move(path), value.get<std::string>()};
  if (value.is_number()) {
    std::string written = value.dump();
    diagnostics_->Warn(path,
                       "a number where JSON Resume has a string; taken as " + QuotedText(written));
    return {std::move(path), std::move(written)};
  }
  WrongType(path, "a string", value);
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
  return Node(member ? *member : EmptyObject(), MemberPath(key), *diagnostics_);
}

std::vector<Node> Node::Objects(std::string_view key) const {
  std::vector<Node> nodes;
  const json* member = Member(key);
  if (!member) return nodes;
  const std::string path = MemberPath(key);
  if (!member->is_array()) WrongType(path, "an array", *member);
  for (size_t i = 0; i < member->size(); ++i)
    nodes.emplace_back((*member)[i], path + "[" + std::to_string(i) + "]", *diagnostics_);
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
  const Scanned scanned = Scan(bytes);
  const std::vector<size_t>& inserted = scanned.inserted;
  try {
    document = Parse(scanned.quoted ? std::string_view(*scanned.quoted) : bytes, scanned.deepest);
  } catch (const json::parse_error& error) {
    size_t offset = error.byte > 0 ? error.byte - 1 : 0;
    offset -= static_cast<size_t>(std::lower_bound(inserted.begin(), inserted.end(), offset) -
                                  inserted.begin());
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
