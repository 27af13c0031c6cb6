// The one writer of the resume's file format: DOS text with CR LF line ends, one field a line,
// a field in double quotes when it holds a comma or a line end or begins with a space (which
// the reader would skip). The format has no way to hold the end-of-file mark anywhere, nor a
// double quote where the reader takes it for a field's quote, so those are replaced; what had
// to change is reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace resume {

inline constexpr std::string_view kDosLineEnd = "\r\n";
// A field longer than this is cut by the reader, so it is cut before it is written.
inline constexpr size_t kMaxWrittenFieldLength = 255;

struct FieldChanges {
  bool quotes_replaced = false;     // each double quote became a single quote
  bool end_marks_replaced = false;  // each byte 26, which would end the data, became "?"
  bool cut = false;                 // cut at kMaxWrittenFieldLength characters

  bool Any() const { return quotes_replaced || end_marks_replaced || cut; }
};

// A double quote reads back as text only inside an unquoted field, after its first character;
// a field that begins with one, or that must be quoted, cannot hold one.
enum class DoubleQuotes : uint8_t {
  kReplaced,           // every double quote becomes a single quote, wherever it stands
  kKeptWhereTheyRead,  // a field keeps its double quotes wherever they read back as they are
};

// The text of a code page 437 field as the format can hold it; a field that cannot keep its
// double quotes has every one of them replaced.
std::string HoldableField(std::string_view field, FieldChanges& changes,
                          DoubleQuotes quotes = DoubleQuotes::kReplaced);

// Appends one field and its line end to `file`, quoted where it must be.
FieldChanges AppendField(std::string& file, std::string_view field,
                         DoubleQuotes quotes = DoubleQuotes::kReplaced);

// A whole field file: the fields in order, one a line.
std::string FieldFile(std::span<const std::string> fields,
                      DoubleQuotes quotes = DoubleQuotes::kReplaced);

// Appends one line of plain text (the whole-resume file) and its line end. A carriage return,
// line feed or end-of-file mark inside would split or end the text, so each becomes a space.
void AppendTextLine(std::string& file, std::string_view line);

}  // namespace resume
