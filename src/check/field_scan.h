// Every field of a field-structured file, read with the program's own field reader, with where
// each stood and how the reading ended.
#pragma once

#include <string>
#include <vector>

#include "pc/dos_files.h"
#include "resume/field_reader.h"

namespace check {

struct PlacedField {
  std::string Text;
  resume::FieldPlace Place;
};

enum class ScanEnd : uint8_t {
  EndOfData,      // after a whole field, as the viewer's end-of-data test finds it
  UnclosedQuote,  // the data ended inside a quoted field
  NoLineEnd,      // the data ended inside an unquoted field: no comma or line end after it
};

struct FieldScan {
  std::vector<PlacedField> Fields;  // every field read whole
  ScanEnd End = ScanEnd::EndOfData;
  PlacedField Broken;  // with any other end: the field whose reading failed, as far as it got
};

// Reads from the start of the file to the end of its data, as the viewer would if it read on.
FieldScan ScanFields(pc::DataFile& file);

}  // namespace check
