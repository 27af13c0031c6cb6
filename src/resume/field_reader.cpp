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
    place.cut = true;
  }
}

// A quote or comma that stands for another character of the file (a curly quote, a full-width
// comma) is text: the file's author never meant it to quote or separate.
bool Is(pc::DataFile& file, int syntax) {
  return file.Peek() == syntax && !file.NextIsText();
}

void ReadQuoted(pc::DataFile& file, std::string& field, FieldPlace& place) {
  file.Next();  // the opening quote
  place.text_start = file.Offset();
  while (!Is(file, kQuote)) {
    const int byte = file.Next();
    if (byte == pc::kEndOfData) InputPastEnd(file);
    Keep(field, byte, place);
  }
  file.Next();  // the closing quote
  while (file.Peek() == kSpace || file.Peek() == kTab) file.Next();
  place.end = file.Offset();
  const int after = file.Peek();
  if (Is(file, kComma)) {
    place.ending = FieldEnd::kComma;
    file.Next();
  } else if (IsLineEndStart(after)) {
    place.ending = FieldEnd::kLineEnd;
    ConsumeRestOfLineEnd(file, file.Next());
  } else {
    place.ending = after == pc::kEndOfData ? FieldEnd::kEndOfData : FieldEnd::kNextField;
  }
}

void ReadUnquoted(pc::DataFile& file, std::string& field, FieldPlace& place) {
  place.text_start = file.Offset();
  for (;;) {
    place.end = file.Offset();
    if (Is(file, kComma)) {
      file.Next();
      place.ending = FieldEnd::kComma;
      return;
    }
    const int byte = file.Next();
    if (byte == pc::kEndOfData) InputPastEnd(file);
    if (IsLineEndStart(byte)) {
      place.ending = FieldEnd::kLineEnd;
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
  where.start = where.text_start = where.end = file.Offset();
  const int first = file.Peek();
  if (first == pc::kEndOfData) InputPastEnd(file);
  where.quoted = Is(file, kQuote);
  if (where.quoted) {
    ReadQuoted(file, field, where);
  } else {
    ReadUnquoted(file, field, where);
  }
}

bool EndOfData(pc::DataFile& file) {
  return file.AtEndOfData();
}

}  // namespace resume
