#include "import/json_resume.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "import/diagnostics.h"
#include "import/text_form.h"

namespace import_resume {
namespace {

using nlohmann::json;
using Type = JsonDocument::Type;
using Value = JsonDocument::Value;

constexpr uint8_t kNoKey = 0xFF;

// Every member name an import reads, wherever it stands, sorted so a name is found by halving.
constexpr std::array<std::string_view, 52> kNames = {
    "address",     "area",        "awarder",    "awards",       "basics",      "certificates",
    "city",        "company",     "countryCode", "courses",     "date",        "description",
    "education",   "email",       "endDate",    "fluency",      "highlights",  "institution",
    "interests",   "issuer",      "keywords",   "label",        "language",    "languages",
    "level",       "location",    "meta",       "name",         "network",     "organization",
    "phone",       "position",    "postalCode", "profiles",     "projects",    "publications",
    "publisher",   "reference",   "references", "region",       "releaseDate", "score",
    "skills",      "startDate",   "studyType",  "summary",      "title",       "url",
    "username",    "volunteer",   "website",    "work"};
static_assert(std::ranges::is_sorted(kNames));
static_assert(kNames.size() < kNoKey);

// The schema's sections: a document holding none of them is not a resume.
constexpr std::array<std::string_view, 13> kSections = {
    "basics", "work",      "volunteer", "education",  "awards",   "certificates", "publications",
    "skills", "languages", "interests", "references", "projects", "meta"};

std::string TypeName(const Value& value) {
  switch (value.type) {
    case Type::kNull:
      return "null";
    case Type::kBoolean:
      return "a boolean";
    case Type::kNumber:
      return "a number";
    case Type::kString:
      return "a string";
    case Type::kArray:
      return "an array";
    case Type::kObject:
      break;
  }
  return "an object";
}

[[noreturn]] void WrongType(const std::string& path, std::string_view expected,
                            const Value& found) {
  throw InputError("expected " + std::string(expected) + ", found " + TypeName(found), path);
}

const Value& EmptyObject() {
  static const Value kEmpty{Type::kObject};
  return kEmpty;
}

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

// nlohmann-json stops at a number no double holds, wherever it stands. Each such number is
// read as if it stood in quotes, so the document parses and the number is the text it is
// written as: these are the places in the input where a quote is put in, in order.
std::vector<size_t> QuotesForHugeNumbers(std::string_view bytes) {
  std::vector<size_t> quotes;
  bool in_string = false;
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
    if (c != '-' && !IsDigit(c)) continue;
    const size_t length = NumberLength(bytes.substr(at));
    if (length == 0) continue;
    if (BeyondADouble(bytes.substr(at, length))) {
      quotes.push_back(at);
      quotes.push_back(at + length);
    }
    at += length - 1;
  }
  return quotes;
}

// The input as the parser reads it: its bytes with the quotes put in, made as they are read,
// so the input is never copied.
class QuotingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;

  QuotingIterator(std::string_view bytes, const std::vector<size_t>& quotes, size_t at,
                  size_t quote)
      : bytes_(bytes), quotes_(&quotes), at_(at), quote_(quote) {}

  char operator*() const { return AtQuote() ? '"' : bytes_[at_]; }
  QuotingIterator& operator++() {
    if (AtQuote()) {
      ++quote_;
    } else {
      ++at_;
    }
    return *this;
  }
  QuotingIterator operator++(int) {
    QuotingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const QuotingIterator& other) const {
    return at_ == other.at_ && quote_ == other.quote_;
  }

 private:
  bool AtQuote() const { return quote_ < quotes_->size() && (*quotes_)[quote_] == at_; }

  std::string_view bytes_;
  const std::vector<size_t>* quotes_;
  size_t at_;
  size_t quote_;
};

// No part of the schema lies deeper than a few levels, so what does is never read; in a
// document that nests deeper it is not kept (a million levels would otherwise take far more
// memory than they have bytes). Its container stays, empty, so a value of the wrong type is
// still named and the elements around it keep their indices.
constexpr size_t kDeepestKept = 16;

// nlohmann-json's message without its own prefix and place, which are given in our form.
std::string ParseMessage(std::string message) {
  const size_t place = message.find("column ");
  if (place != std::string::npos) {
    const size_t colon = message.find(": ", place);
    if (colon != std::string::npos) message.erase(0, colon + 2);
  }
  return message;
}

}  // namespace

bool JsonDocument::KeyOf(std::string_view name, uint8_t& key) {
  const auto* found = std::lower_bound(kNames.begin(), kNames.end(), name);
  if (found == kNames.end() || *found != name) return false;
  key = static_cast<uint8_t>(found - kNames.begin());
  return true;
}

// Builds a JsonDocument from the parser's events. The values of an open array or object wait
// in `pending_` and go to the document together when it closes, so every container's values
// lie side by side.
class DocumentBuilder {
 public:
  DocumentBuilder(JsonDocument& document, size_t input_size) : document_(document) {
    // A string's text is never longer than it is written; pages never written to cost nothing.
    document_.text_.reserve(input_size);
  }

  bool null() { return Place({Type::kNull}); }                     // NOLINT(readability-*)
  bool boolean(bool /*value*/) { return Place({Type::kBoolean}); }  // NOLINT(readability-*)
  bool number_integer(json::number_integer_t value) { return Number(json(value)); }
  bool number_unsigned(json::number_unsigned_t value) { return Number(json(value)); }
  bool number_float(json::number_float_t value, const json::string_t& /*written*/) {
    return Number(json(value));
  }
  bool string(json::string_t& value) { return AddText(Type::kString, value); }
  bool binary(json::binary_t& /*value*/) { return Place({Type::kNull}); }
  bool start_object(std::size_t /*size*/) { return Open(Type::kObject); }
  bool start_array(std::size_t /*size*/) { return Open(Type::kArray); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(json::string_t& name) {
    if (skipped_depth_ > 0) return true;
    open_.back().value.filled = true;
    skip_next_ = !JsonDocument::KeyOf(name, member_key_);
    return true;
  }
  bool parse_error(std::size_t position, const std::string& /*last_token*/,
                   const nlohmann::detail::exception& error) {
    error_position_ = position;
    error_message_ = error.what();
    return false;
  }

  size_t ErrorPosition() const { return error_position_; }
  const std::string& ErrorMessage() const { return error_message_; }

 private:
  struct OpenContainer {
    size_t first_pending;
    Value value;
  };

  // Whether the value now coming is not kept: it lies inside one that is not, or it is the
  // value of a member of another name.
  bool Skipped() {
    if (skipped_depth_ > 0) return true;
    const bool skip = skip_next_;
    skip_next_ = false;
    return skip;
  }

  uint8_t KeyHere() const {
    return open_.empty() || open_.back().value.type == Type::kArray ? kNoKey : member_key_;
  }

  bool Place(Value value) {
    if (Skipped()) return true;
    value.key = KeyHere();
    Put(value);
    return true;
  }

  // A value goes into its container, or is the document where there is none.
  void Put(const Value& value) {
    if (open_.empty()) {
      document_.root_ = value;
      return;
    }
    if (open_.back().value.type == Type::kArray) open_.back().value.filled = true;
    pending_.push_back(value);
  }

  bool AddText(Type type, std::string_view text) {
    if (Skipped()) return true;
    Value value{type, KeyHere()};
    value.first = static_cast<uint32_t>(document_.text_.size());
    value.size = static_cast<uint32_t>(text.size());
    document_.text_.append(text);
    Put(value);
    return true;
  }

  bool Number(const json& number) { return AddText(Type::kNumber, number.dump()); }

  bool Open(Type type) {
    if (Skipped()) {
      ++skipped_depth_;
      return true;
    }
    const Value value{type, KeyHere()};
    if (open_.size() >= kDeepestKept) {
      Put(value);
      skipped_depth_ = 1;
      return true;
    }
    open_.push_back({pending_.size(), value});
    return true;
  }

  bool Close() {
    if (skipped_depth_ > 0) {
      --skipped_depth_;
      return true;
    }
    OpenContainer open = open_.back();
    open_.pop_back();
    Value& value = open.value;
    value.first = static_cast<uint32_t>(document_.values_.size());
    value.size = static_cast<uint32_t>(pending_.size() - open.first_pending);
    document_.values_.insert(document_.values_.end(), pending_.begin() + open.first_pending,
                             pending_.end());
    pending_.resize(open.first_pending);
    Put(value);
    return true;
  }

  JsonDocument& document_;
  std::vector<OpenContainer> open_;
  std::vector<Value> pending_;
  uint8_t member_key_ = kNoKey;
  bool skip_next_ = false;
  size_t skipped_depth_ = 0;
  size_t error_position_ = 0;
  std::string error_message_;
};

Node::Node(const JsonDocument& document, const Value& value, std::string path,
           Diagnostics& diagnostics)
    : document_(&document), value_(&value), path_(std::move(path)), diagnostics_(&diagnostics) {
  if (value.type != Type::kObject) WrongType(path_, "an object", value);
}

Text Node::TextOf(const Value& value, std::string path) const {
  switch (value.type) {
    case Type::kNull:
      return {std::move(path), {}};
    case Type::kString:
      return {std::move(path), document_->TextOf(value)};
    case Type::kNumber: {
      const std::string_view written = document_->TextOf(value);
      diagnostics_->Warn(path,
                         "a number where JSON Resume has a string; taken as " + QuotedText(written));
      return {std::move(path), written};
    }
    default:
      WrongType(path, "a string", value);
  }
}

const Value* Node::Member(std::string_view key) const {
  uint8_t wanted = 0;
  if (!JsonDocument::KeyOf(key, wanted))
    throw std::logic_error("a member the document does not keep: " + std::string(key));
  // Of members given twice, the last counts.
  const Value* found = nullptr;
  for (size_t i = 0; i < value_->size; ++i) {
    const Value& member = document_->Child(*value_, i);
    if (member.key == wanted) found = &member;
  }
  return found != nullptr && found->type != Type::kNull ? found : nullptr;
}

std::string Node::MemberPath(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

const Value* Node::Array(std::string_view key) const {
  const Value* member = Member(key);
  if (member != nullptr && member->type != Type::kArray)
    WrongType(MemberPath(key), "an array", *member);
  return member;
}

Text Node::String(std::string_view key) const {
  const Value* member = Member(key);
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
  const Value* member = Member(key);
  return Node(*document_, member ? *member : EmptyObject(), MemberPath(key), *diagnostics_);
}

std::vector<Node> Node::Objects(std::string_view key) const {
  std::vector<Node> nodes;
  const Value* array = Array(key);
  if (!array) return nodes;
  const std::string path = MemberPath(key);
  nodes.reserve(array->size);
  for (size_t i = 0; i < array->size; ++i) {
    nodes.emplace_back(*document_, document_->Child(*array, i),
                       path + "[" + std::to_string(i) + "]", *diagnostics_);
    nodes.back().index_ = static_cast<uint32_t>(i);
  }
  return nodes;
}

std::vector<Text> Node::Strings(std::string_view key) const {
  std::vector<Text> texts;
  const Value* array = Array(key);
  if (!array) return texts;
  const std::string path = MemberPath(key);
  texts.reserve(array->size);
  for (size_t i = 0; i < array->size; ++i)
    texts.push_back(TextOf(document_->Child(*array, i), path + "[" + std::to_string(i) + "]"));
  return texts;
}

bool Node::HasContent(std::string_view key) const {
  const Value* member = Member(key);
  if (!member) return false;
  if (member->type == Type::kString) return member->size > 0;
  if (member->type == Type::kArray || member->type == Type::kObject) return member->filled;
  return true;
}

JsonDocument ParseJsonResume(std::string_view bytes) {
  JsonDocument document;
  const std::vector<size_t> quotes = QuotesForHugeNumbers(bytes);
  DocumentBuilder builder(document, bytes.size());
  if (!json::sax_parse(QuotingIterator(bytes, quotes, 0, 0),
                       QuotingIterator(bytes, quotes, bytes.size(), quotes.size()), &builder)) {
    // The place in the text the parser read, less the quotes put in before it.
    size_t offset = builder.ErrorPosition() > 0 ? builder.ErrorPosition() - 1 : 0;
    size_t put_in = 0;
    while (put_in < quotes.size() && quotes[put_in] + put_in < offset) ++put_in;
    offset -= put_in;
    const auto [line, column] = LineAndColumn(bytes, offset);
    throw InputError("invalid JSON: " + ParseMessage(builder.ErrorMessage()), {}, line, column);
  }
  const Value& root = document.Root();
  if (root.type != Type::kObject)
    throw InputError("not a JSON Resume object: the document is " + TypeName(root) +
                     ", not an object");
  for (size_t i = 0; i < root.size; ++i) {
    const Value& member = document.Child(root, i);
    if (std::ranges::find(kSections, kNames[member.key]) != kSections.end()) return document;
  }
  throw InputError(
      "not a JSON Resume object: it has none of the sections basics, work, education, skills, "
      "languages, projects, volunteer, awards, certificates, publications, interests, "
      "references");
}

}  // namespace import_resume
