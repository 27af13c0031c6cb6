/*
 * Turns fields into the bytes of a field file. AppendField passes each one through HoldableField,
 * which cuts and replaces, and only then decides from the result whether to enclose it in quotes.
 * FieldFile repeats this for a list and drops the reports of changes.
 */
#include "resume/field_writer.h"

namespace resume {
namespace {

constexpr char kEndOfFileMark = 26;

bool NeedsQuotes(std::string_view field) {
  return field.find_first_of(",\r\n") != std::string_view::npos || field.starts_with(' ');
}

bool KeepsItsQuotes(std::string_view field) {
  return !NeedsQuotes(field) && !field.starts_with('"');
}

}  // namespace

// The replacement flags are set here but never cleared, so each field needs a fresh FieldChanges.
std::string HoldableField(std::string_view field, FieldChanges& changes, DoubleQuotes quotes) {
  // The cut comes first, so a comma or quote past the limit affects nothing.
  std::string held(field.substr(0, kMaxWrittenFieldLength));
  changes.cut = field.size() > kMaxWrittenFieldLength;
  for (char& c : held) {
    if (c == kEndOfFileMark) {
      c = '?';
      changes.end_marks_replaced = true;
    }
  }
  // With quotes kept, a"b stays as it is, while "a" becomes 'a' and a"b,c becomes a'b,c.
  if (quotes == DoubleQuotes::kKeptWhereTheyRead && KeepsItsQuotes(held)) return held;
  for (char& c : held) {
    if (c == '"') {
      c = '\'';
      changes.quotes_replaced = true;
    }
  }
  return held;
}

FieldChanges AppendField(std::string& file, std::string_view field, DoubleQuotes quotes) {
  FieldChanges changes;
  const std::string held = HoldableField(field, changes, quotes);
  if (NeedsQuotes(held)) {
    file.push_back('"');
    file += held;
    file.push_back('"');
  } else {
    file += held;
  }
  file += kDosLineEnd;
  return changes;
}

std::string FieldFile(std::span<const std::string> fields, DoubleQuotes quotes) {
  std::string file;
  for (const std::string& field : fields) AppendField(file, field, quotes);
  return file;
}

void AppendTextLine(std::string& file, std::string_view line) {
  for (const char c : line) file.push_back(c == '\r' || c == '\n' || c == kEndOfFileMark ? ' ' : c);
  file += kDosLineEnd;
}

}  // namespace resume
