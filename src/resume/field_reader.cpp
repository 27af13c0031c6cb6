#include "resume/field_reader.h"

#include "pc/run_time_error.h"

namespace resume {
namespace {

constexpr int kQuote = '"';
constexpr int kComma = ',';
constexpr int kSpace = ' ';
constexpr int kTab = '\t';
constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';

[[noreturn]] void InputPastEnd(pc::DataFile& file) {
  throw pc::RunTimeError(pc::kInputPastEnd, file.Name(), file.Line());
}

bool IsLineEndStart(int byte) {
  return byte == kCarriageReturn || byte == kLineFeed;
}

// The rest of a line end whose first byte has been consumed: a carriage return takes any line
// feeds after it; a line feed takes one carriage return or line feed, then any line feeds. In
// a file without carriage returns every line feed ends a line of its own, so an empty line is
// an empty field, as its author sees it in any editor.
void ConsumeRestOfLineEnd(pc::DataFile& file, int first) {
  if (file.UnixLineEnds()) return;
  if (first == kLineFeed && IsLineEndStart(file.Peek())) file.Next();
  while (file.Peek() == kLineFeed) file.Next();
}

// Only the first characters up to the limit are kept; the rest of the field is read and dropped,
// so an overlong field shifts none of the fields after it.
void Keep(std::string& field, int byte, FieldPlace& place) {
  if (field.size() < kMaxFieldLength) {
    field.push_back(static_cast<char>(byte));
  } else {
    place.Cut = true;
  }
}

// A quote or comma that stands for another character of the file (a curly quote, a full-width
// comma) is text: the file's author never meant it to quote or separate.
bool Is(pc::DataFile& file, int syntax) {
  return file.Peek() == syntax && !file.NextIsText();
}

void ReadQuoted(pc::DataFile& file, std::string& field, FieldPlace& place) {
  file.Next();  // the opening quote
  place.TextStart = file.Offset();
  while (!Is(file, kQuote)) {
    const int byte = file.Next();
    if (byte == pc::kEndOfData) InputPastEnd(file);
    Keep(field, byte, place);
  }
  file.Next();  // the closing quote
  while (file.Peek() == kSpace || file.Peek() == kTab) file.Next();
  place.End = file.Offset();
  const int after = file.Peek();
  if (Is(file, kComma)) {
    place.Ending = FieldEnd::Comma;
    file.Next();
  } else if (IsLineEndStart(after)) {
    place.Ending = FieldEnd::LineEnd;
    ConsumeRestOfLineEnd(file, file.Next());
  } else {
    place.Ending = after == pc::kEndOfData ? FieldEnd::EndOfData : FieldEnd::NextField;
  }
}

void ReadUnquoted(pc::DataFile& file, std::string& field, FieldPlace& place) {
  place.TextStart = file.Offset();
  for (;;) {
    place.End = file.Offset();
    if (Is(file, kComma)) {
      file.Next();
      place.Ending = FieldEnd::Comma;
      return;
    }
    const int byte = file.Next();
    if (byte == pc::kEndOfData) InputPastEnd(file);
    if (IsLineEndStart(byte)) {
      place.Ending = FieldEnd::LineEnd;
      ConsumeRestOfLineEnd(file, byte);
      return;
    }
    Keep(field, byte, place);
  }
}

}  // namespace

void ReadField(pc::DataFile& file, std::string& field, FieldPlace* place) {
  FieldPlace ignored;
  FieldPlace& where = place != nullptr ? *place : ignored;
  field.clear();
  while (file.Peek() == kSpace) file.Next();
  where = FieldPlace{};
  where.Start = where.TextStart = where.End = file.Offset();
  const int first = file.Peek();
  if (first == pc::kEndOfData) InputPastEnd(file);
  where.Quoted = Is(file, kQuote);
  if (where.Quoted) {
    ReadQuoted(file, field, where);
  } else {
    ReadUnquoted(file, field, where);
  }
}

bool EndOfData(pc::DataFile& file) {
  return file.AtEndOfData();
}

}  // namespace resume
