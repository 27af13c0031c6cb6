#include "check/field_scan.h"

#include <algorithm>
#include <string>

#include "pc/run_time_error.h"

namespace check {
namespace {

constexpr uint8_t kQuoted = 1;
constexpr uint8_t kCut = 2;
constexpr int kEndingShift = 2;

// Every field but the last ends at a comma or a line end, and a line feed after a carriage
// return ends no line of its own: room for the fields of nearly every file, taken once.
size_t MostFields(std::string_view data) {
  size_t separators = 0;
  char previous = 0;
  for (const char c : data) {
    separators += c == ',' || c == '\r' || (c == '\n' && previous != '\r') ? 1 : 0;
    previous = c;
  }
  return separators + 1;
}

}  // namespace

// A field's text is the run of the data from its first character, cut at 255: the quotes are
// not in it, and nothing between them is changed.
void FieldScan::Add(const PlacedField& field) {
  const resume::FieldPlace& place = field.place;
  const auto flags = static_cast<uint8_t>((place.quoted ? kQuoted : 0) | (place.cut ? kCut : 0) |
                                          static_cast<uint8_t>(place.ending) << kEndingShift);
  fields_.push_back({static_cast<uint32_t>(place.start), static_cast<uint32_t>(place.end),
                     static_cast<uint32_t>(field.line), static_cast<uint8_t>(field.text.size()),
                     flags});
}

PlacedField FieldScan::Unpack(const Packed& packed) const {
  PlacedField field;
  field.place.start = packed.start;
  field.place.quoted = (packed.flags & kQuoted) != 0;
  field.place.cut = (packed.flags & kCut) != 0;
  field.place.ending = static_cast<resume::FieldEnd>(packed.flags >> kEndingShift);
  field.place.text_start = packed.start + (field.place.quoted ? 1 : 0);
  field.place.end = packed.end;
  field.text = data_.substr(field.place.text_start, packed.length);
  field.line = static_cast<int>(packed.line);
  return field;
}

FieldScan ScanFields(pc::DataFile& file) {
  FieldScan scan(file.Data());
  scan.Reserve(MostFields(file.Data()));
  std::string text;
  resume::FieldPlace place;
  int line = 1;
  try {
    while (!resume::EndOfData(file)) {
      // Spaces before a field never end a line, so the line now is the line it starts on.
      line = static_cast<int>(file.Line());
      place = {};
      resume::ReadField(file, text, &place);
      scan.Add({text, place, line});
    }
  } catch (const pc::RunTimeError&) {
    // The reader fails only with error 62, and only where the data ends inside a field.
    scan.end = place.quoted ? ScanEnd::kUnclosedQuote : ScanEnd::kNoLineEnd;
    const size_t text_end = std::min(file.Data().size(), place.text_start + text.size());
    scan.broken = {file.Data().substr(place.text_start, text_end - place.text_start), place, line};
  }
  return scan;
}

}  // namespace check
