// The JSON Resume input: parsed into a compact document that keeps only what an import reads,
// then read through nodes that know their own JSON path, so every warning and error can name
// the value it is about.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace import_resume {

class Diagnostics;

// A text value of the input, in UTF-8, with the path it came from. The text lies in the
// document it was read from.
struct Text {
  std::string path;
  std::string_view value;

  bool Empty() const { return value.empty(); }
};

// The members of a JSON document an import can read, under the names JSON Resume gives them,
// at any depth; members of other names are not kept (only that they were there), nor what lies
// deeper than any part of the schema. A value takes 12 bytes; strings and numbers are kept as
// text (a number as it is printed), the short ones all in one buffer.
class JsonDocument {
 public:
  enum class Type : uint8_t { kNull, kBoolean, kNumber, kString, kArray, kObject };

  struct Value {
    Type type = Type::kNull;
    uint8_t key = 0;          // the member's name (kNames), or kNoKey for an array's element
    bool filled : 1 = false;  // an array or object that holds any value in the input
    // A long text or list, kept on its own: first is its index in long_texts_ or long_lists_.
    bool apart : 1 = false;
    // A number read where a string belongs, which was named in a warning: as a value has one
    // path, its warning is the same wherever it is read, and is given once.
    mutable bool warned : 1 = false;
    uint32_t first = 0;  // where its text starts, or its first kept value
    uint32_t size = 0;   // its text's length, or how many of its values are kept
  };

  const Value& Root() const { return root_; }
  const Value& Child(const Value& container, size_t index) const {
    if (container.apart) return long_lists_[container.first][index];
    return values_[container.first + index];
  }
  std::string_view TextOf(const Value& value) const {
    if (value.apart) return long_texts_[value.first];
    return std::string_view(text_).substr(value.first, value.size);
  }

  // The key of a name an import reads (kNames); other names are not kept.
  static bool KeyOf(std::string_view name, uint8_t& key);

 private:
  friend class DocumentBuilder;

  Value root_;
  std::deque<Value> values_;  // in pieces, so that growing never copies what is there
  std::string text_;
  // Texts as long as a page or more, each taken over from the parser as it is, not copied.
  std::deque<std::string> long_texts_;
  // The values of long arrays and objects, each list moved here as it closes, not copied.
  std::deque<std::deque<Value>> long_lists_;
};

class Node;

// The elements of an array member, each made when it is asked for, so a list of a million
// entries costs no more than the document's own values; in the input's order or another
// (MostRecentFirst). T is Node or Text.
template <typename T>
class List {
 public:
  class Iterator {
   public:
    Iterator(const List* list, size_t at) : list_(list), at_(at) {}
    T operator*() const { return (*list_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    const List* list_;
    size_t at_;
  };

  size_t Size() const { return ordered_ ? order_.size() : (array_ ? array_->size : 0); }
  bool Empty() const { return Size() == 0; }
  T operator[](size_t at) const;
  // NOLINTBEGIN(readability-identifier-naming): the names a range-for loop asks for
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, Size()); }
  // NOLINTEND(readability-identifier-naming)

  // Where the `at`-th element stands in the input.
  uint32_t IndexOf(size_t at) const { return ordered_ ? order_[at] : static_cast<uint32_t>(at); }
  // The same elements in another order: the indices of the elements, each once.
  List InOrder(std::vector<uint32_t>&& order) const {
    List ordered = *this;
    ordered.order_ = std::move(order);
    ordered.ordered_ = true;
    return ordered;
  }

 private:
  friend class Node;

  const JsonDocument* document_ = nullptr;
  const JsonDocument::Value* array_ = nullptr;  // none where the member is absent
  std::string path_;
  Diagnostics* diagnostics_ = nullptr;
  std::vector<uint32_t> order_;
  bool ordered_ = false;
};

using NodeList = List<Node>;
using TextList = List<Text>;

// One object of the input. Absent and null values read as empty; a value of another type than
// the schema's is an InputError naming its path. The nodes within it warn to the same
// diagnostics.
class Node {
 public:
  Node(const JsonDocument& document, const JsonDocument::Value& value, std::string path,
       Diagnostics& diagnostics);

  const std::string& Path() const { return path_; }
  // Its place in the array it was read from (Objects).
  uint32_t Index() const { return index_; }
  // A string member; a number is taken as it is written (postal codes often are numbers), with a
  // warning naming its path.
  Text String(std::string_view key) const;
  // The first of several members that is not empty (older names of the same member).
  Text FirstString(std::initializer_list<std::string_view> keys) const;
  Node Object(std::string_view key) const;
  // An array of objects; any element that is not one is an InputError.
  NodeList Objects(std::string_view key) const;
  // An array of strings; any element that is not one is an InputError, and every number is
  // named in a warning here, in the order of the elements.
  TextList Strings(std::string_view key) const;
  bool HasContent(std::string_view key) const;

 private:
  const JsonDocument::Value* Member(std::string_view key) const;
  std::string MemberPath(std::string_view key) const;
  // The member's elements, or none where it is absent; a member that is not an array is an
  // InputError.
  const JsonDocument::Value* Array(std::string_view key) const;

  Text TextOf(const JsonDocument::Value& value, std::string path, bool warn = true) const;
  template <typename T>
  List<T> ListOf(std::string_view key) const;
  friend class List<Node>;
  friend class List<Text>;

  const JsonDocument* document_;
  const JsonDocument::Value* value_;
  std::string path_;
  Diagnostics* diagnostics_;
  uint32_t index_ = 0;
};

// Parses the input; a syntax error is an InputError with its line and column, and a document
// that is not a JSON Resume object (not an object, or holding none of the schema's sections)
// is one too. A number beyond the range of a double is no error: it is kept as the text it is
// written as, so it matters only where a value is read.
//
// The input is read a piece at a time from `read`, which puts up to `most` bytes into `into` and
// gives how many, 0 at the end (and throws an InputError where it cannot read); the document
// expects about `expected_size` bytes.
using ReadSome = std::function<size_t(char* into, size_t most)>;
JsonDocument ParseJsonResume(const ReadSome& read, size_t expected_size = 0);

}  // namespace import_resume
