// The one writer of the resume's file format: DOS text with CR LF line ends, one field a line,
// a field in double quotes when it holds a comma or a line end or begins with a space (which
// the reader would skip). The format has no way to hold a double quote inside a field, nor the
// end-of-file mark anywhere, so those are replaced; what had to change is reported.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace resume {

inline constexpr std::string_view kLineEnd = "\r\n";
// A field longer than this is cut by the reader, so it is cut before it is written.
inline constexpr size_t kMaxWrittenFieldLength = 255;

struct FieldChanges {
  bool QuotesReplaced = false;    // each double quote became a single quote
  bool EndMarksReplaced = false;  // each byte 26, which would end the data, became "?"
  bool Cut = false;               // cut at kMaxWrittenFieldLength characters

  bool Any() const { return QuotesReplaced || EndMarksReplaced || Cut; }
};

// The text of a code page 437 field as the format can hold it.
std::string HoldableField(std::string_view field, FieldChanges& changes);

// Appends one field and its line end to `file`, quoted where it must be.
FieldChanges AppendField(std::string& file, std::string_view field);

// A whole field file: the fields in order, one a line.
std::string FieldFile(std::span<const std::string> fields);

// Appends one line of plain text (the whole-resume file) and its line end. A carriage return,
// line feed or end-of-file mark inside would split or end the text, so each becomes a space.
void AppendTextLine(std::string& file, std::string_view line);

}  // namespace resume
