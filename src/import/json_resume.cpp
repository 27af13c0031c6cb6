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
static_assert(sizeof(Value) == 12, "a value of the document is kept small");

// Every member name an import reads, wherever it stands, sorted so a name is found by halving.
constexpr std::array<std::string_view, 52> kNames = {
    "address",   "area",      "awarder",     "awards",   "basics",      "certificates",
    "city",      "company",   "countryCode", "courses",  "date",        "description",
    "education", "email",     "endDate",     "fluency",  "highlights",  "institution",
    "interests", "issuer",    "keywords",    "label",    "language",    "languages",
    "level",     "location",  "meta",        "name",     "network",     "organization",
    "phone",     "position",  "postalCode",  "profiles", "projects",    "publications",
    "publisher", "reference", "references",  "region",   "releaseDate", "score",
    "skills",    "startDate", "studyType",   "summary",  "title",       "url",
    "username",  "volunteer", "website",     "work"};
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

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool InNumber(char c) {
  return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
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

// Line and column (the column counted in characters) of a place in the input.
struct Place {
  int line = 1;
  int column = 1;
};

// The input as the parser reads it, taken from its source a piece at a time, so the whole of
// it is never held. nlohmann-json stops at a number no double holds, wherever it stands: each
// such number is given to the parser in quotes, so the document parses and the number is the
// text it is written as. The places of the last characters given are kept, so a parse error
// is placed in the input as it is written.
class InputStream {
 public:
  explicit InputStream(const ReadSome& read) : read_(read) {}

  bool AtEnd() {
    if (quotes_due_ > 0) return false;
    return !Available(1);
  }
  char Current() {
    if (!checked_) Check();
    return quote_next_ ? '"' : buffer_[at_];
  }
  void Advance() {
    if (!checked_) Check();
    given_[given_count_++ % given_.size()] = place_;
    if (quote_next_) {
      quote_next_ = false;
      --quotes_due_;
      if (quotes_due_ > 0 && number_left_ == 0) quote_next_ = true;
      return;
    }
    Consume();
    if (number_left_ > 0 && --number_left_ == 0 && quotes_due_ > 0) quote_next_ = true;
    checked_ = false;
  }

  // Reads what the parser left, so an input past the bound is refused as that, whatever it
  // holds (the parser stops at a syntax error, and takes a NUL byte for the end).
  void ReadToTheEnd() {
    while (!ended_) {
      buffer_.resize(kPiece);
      at_ = 0;
      ended_ = read_(buffer_.data(), kPiece) == 0;
    }
  }

  // Where the `index`-th character the parser was given stands in the input.
  Place PlaceOf(size_t index) const {
    if (index >= given_count_ || given_count_ - index > given_.size()) return place_;
    return given_[index % given_.size()];
  }

 private:
  // Whether `count` bytes are there from the current one, reading more where they are not.
  bool Available(size_t count) {
    while (buffer_.size() - at_ < count && !ended_) {
      buffer_.erase(0, at_);
      at_ = 0;
      const size_t had = buffer_.size();
      buffer_.resize(had + kPiece);
      const size_t got = read_(buffer_.data() + had, kPiece);
      buffer_.resize(had + got);
      ended_ = got == 0;
    }
    return buffer_.size() - at_ >= count;
  }

  // Looks at the byte now due: whether it begins a number no double holds.
  void Check() {
    checked_ = true;
    if (quote_next_ || number_left_ > 0 || in_string_) return;
    const char c = buffer_[at_];
    if (c != '-' && !IsDigit(c)) return;
    size_t ahead = 1;
    while (Available(ahead + 1) && InNumber(buffer_[at_ + ahead])) ++ahead;
    const std::string_view number = std::string_view(buffer_).substr(
        at_, NumberLength(std::string_view(buffer_).substr(at_, ahead)));
    if (number.empty()) return;
    number_left_ = number.size();
    if (BeyondADouble(number)) {
      quotes_due_ = 2;
      quote_next_ = true;
    }
  }

  void Consume() {
    const char c = buffer_[at_++];
    if (c == '\n') {
      ++place_.line;
      place_.column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++place_.column;
    }
    if (number_left_ > 0) return;
    if (escaped_) {
      escaped_ = false;
    } else if (in_string_ && c == '\\') {
      escaped_ = true;
    } else if (c == '"') {
      in_string_ = !in_string_;
    }
  }

  static constexpr size_t kPiece = 64 * 1024;

  const ReadSome& read_;
  std::string buffer_;
  size_t at_ = 0;
  bool ended_ = false;
  bool checked_ = false;
  bool in_string_ = false;
  bool escaped_ = false;
  size_t number_left_ = 0;  // bytes of a number already looked at, still to give
  int quotes_due_ = 0;      // of a number given in quotes
  bool quote_next_ = false;
  Place place_;
  std::array<Place, 8> given_{};
  size_t given_count_ = 0;
};

// The parser's view of an InputStream.
class StreamIterator {
 public:
  // NOLINTBEGIN(readability-identifier-naming): the names of an iterator's traits
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;
  // NOLINTEND(readability-identifier-naming)

  explicit StreamIterator(InputStream* stream) : stream_(stream) {}

  char operator*() const { return stream_->Current(); }
  StreamIterator& operator++() {
    stream_->Advance();
    return *this;
  }
  StreamIterator operator++(int) {
    StreamIterator before = *this;
    ++*this;
    return before;
  }
  // Only the end is ever compared with.
  bool operator==(const StreamIterator& other) const { return AtEnd() == other.AtEnd(); }

 private:
  bool AtEnd() const { return stream_ == nullptr || stream_->AtEnd(); }

  InputStream* stream_;
};

// No part of the schema lies deeper than a few levels, so what does is never read; in a
// document that nests deeper it is not kept (a million levels would otherwise take far more
// memory than they have bytes). Its container stays, empty, so a value of the wrong type is
// still named and the elements around it keep their indices.
constexpr size_t kDeepestKept = 16;

// A text this long is taken over from the parser, which hands each string over to be moved.
constexpr size_t kLongText = 4096;
// An array or object of this many values keeps them on their own.
constexpr size_t kLongList = 4096;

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

  // NOLINTBEGIN(readability-identifier-naming): the names nlohmann-json's parser calls
  bool null() { return Place({Type::kNull}); }
  bool boolean(bool /*value*/) { return Place({Type::kBoolean}); }
  bool number_integer(json::number_integer_t value) { return Number(json(value)); }
  bool number_unsigned(json::number_unsigned_t value) { return Number(json(value)); }
  bool number_float(json::number_float_t value, const json::string_t& /*written*/) {
    return Number(json(value));
  }
  bool string(json::string_t& value) {
    if (value.size() < kLongText) return AddText(Type::kString, value);
    if (Skipped()) return true;
    Value text{Type::kString, KeyHere()};
    text.apart = true;
    text.first = static_cast<uint32_t>(document_.long_texts_.size());
    text.size = static_cast<uint32_t>(value.size());
    document_.long_texts_.push_back(std::move(value));
    Put(text);
    return true;
  }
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
  // NOLINTEND(readability-identifier-naming)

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
    const size_t count = pending_.size() - open.first_pending;
    value.size = static_cast<uint32_t>(count);
    if (count >= kLongList) {
      // Taken from the back a piece at a time, so the list is never held twice.
      std::deque<Value> own;
      while (pending_.size() > open.first_pending) {
        own.push_front(pending_.back());
        pending_.pop_back();
      }
      value.apart = true;
      value.first = static_cast<uint32_t>(document_.long_lists_.size());
      document_.long_lists_.push_back(std::move(own));
    } else {
      value.first = static_cast<uint32_t>(document_.values_.size());
      document_.values_.insert(document_.values_.end(), pending_.begin() + open.first_pending,
                               pending_.end());
      pending_.resize(open.first_pending);
    }
    Put(value);
    return true;
  }

  JsonDocument& document_;
  std::vector<OpenContainer> open_;
  std::deque<Value> pending_;  // in pieces too: it holds a long array until it closes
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

Text Node::TextOf(const Value& value, std::string path, bool warn) const {
  switch (value.type) {
    case Type::kNull:
      return {std::move(path), {}};
    case Type::kString:
      return {std::move(path), document_->TextOf(value)};
    case Type::kNumber: {
      const std::string_view written = document_->TextOf(value);
      if (warn && !value.warned) {
        value.warned = true;
        diagnostics_->WarnOnce(
            path, "a number where JSON Resume has a string; taken as " + QuotedText(written));
      }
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

template <typename T>
List<T> Node::ListOf(std::string_view key) const {
  List<T> list;
  list.document_ = document_;
  list.array_ = Array(key);
  list.path_ = MemberPath(key);
  list.diagnostics_ = diagnostics_;
  return list;
}

template <>
Node List<Node>::operator[](size_t at) const {
  const uint32_t index = IndexOf(at);
  Node node(*document_, document_->Child(*array_, index), path_ + "[" + std::to_string(index) + "]",
            *diagnostics_);
  node.index_ = index;
  return node;
}

template <>
Text List<Text>::operator[](size_t at) const {
  const uint32_t index = IndexOf(at);
  // Its type was checked and its warning given when the list was made.
  const Node reader(*document_, EmptyObject(), {}, *diagnostics_);
  return reader.TextOf(document_->Child(*array_, index), path_ + "[" + std::to_string(index) + "]",
                       false);
}

NodeList Node::Objects(std::string_view key) const {
  NodeList list = ListOf<Node>(key);
  for (size_t i = 0; i < list.Size(); ++i) {
    const Value& element = document_->Child(*list.array_, i);
    if (element.type != Type::kObject)
      WrongType(list.path_ + "[" + std::to_string(i) + "]", "an object", element);
  }
  return list;
}

TextList Node::Strings(std::string_view key) const {
  TextList list = ListOf<Text>(key);
  for (size_t i = 0; i < list.Size(); ++i) {
    const Value& element = document_->Child(*list.array_, i);
    if (element.type != Type::kString && element.type != Type::kNull)
      TextOf(element, list.path_ + "[" + std::to_string(i) + "]");
  }
  return list;
}

bool Node::HasContent(std::string_view key) const {
  const Value* member = Member(key);
  if (!member) return false;
  if (member->type == Type::kString) return member->size > 0;
  if (member->type == Type::kArray || member->type == Type::kObject) return member->filled;
  return true;
}

JsonDocument ParseJsonResume(const ReadSome& read, size_t expected_size) {
  JsonDocument document;
  InputStream stream(read);
  DocumentBuilder builder(document, expected_size);
  const bool parsed = json::sax_parse(StreamIterator(&stream), StreamIterator(nullptr), &builder);
  stream.ReadToTheEnd();
  if (!parsed) {
    const size_t position = builder.ErrorPosition();
    const Place place = stream.PlaceOf(position > 0 ? position - 1 : 0);
    throw InputError("invalid JSON: " + ParseMessage(builder.ErrorMessage()), {}, place.line,
                     place.column);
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
