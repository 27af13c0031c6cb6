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
// feeds after it; a line feed takes one carriage return or line feed, then any line feeds.
void ConsumeRestOfLineEnd(pc::DataFile& file, int first) {
  if (first == kLineFeed && IsLineEndStart(file.Peek())) file.Next();
  while (file.Peek() == kLineFeed) file.Next();
}

// Only the first characters up to the limit are kept; the rest of the field is read and dropped,
// so an overlong field shifts none of the fields after it.
void Keep(std::string& field, int byte) {
  if (field.size() < kMaxFieldLength) field.push_back(static_cast<char>(byte));
}

void ReadQuoted(pc::DataFile& file, std::string& field) {
  file.Next();  // the opening quote
  for (int byte = file.Next(); byte != kQuote; byte = file.Next()) {
    if (byte == pc::kEndOfData) InputPastEnd(file);
    Keep(field, byte);
  }
  while (file.Peek() == kSpace || file.Peek() == kTab) file.Next();
  const int after = file.Peek();
  if (after == kComma) {
    file.Next();
  } else if (IsLineEndStart(after)) {
    ConsumeRestOfLineEnd(file, file.Next());
  }
}

void ReadUnquoted(pc::DataFile& file, std::string& field) {
  for (int byte = file.Next();; byte = file.Next()) {
    if (byte == pc::kEndOfData) InputPastEnd(file);
    if (byte == kComma) return;
    if (IsLineEndStart(byte)) {
      ConsumeRestOfLineEnd(file, byte);
      return;
    }
    Keep(field, byte);
  }
}

}  // namespace

void ReadField(pc::DataFile& file, std::string& field) {
  field.clear();
  while (file.Peek() == kSpace) file.Next();
  const int first = file.Peek();
  if (first == pc::kEndOfData) InputPastEnd(file);
  if (first == kQuote) {
    ReadQuoted(file, field);
  } else {
    ReadUnquoted(file, field);
  }
}

bool EndOfData(pc::DataFile& file) {
  return file.AtEndOfData();
}

}  // namespace resume
