// Every field of a field-structured file, read with the program's own field reader, with where
// each stood and how the reading ended.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/dos_files.h"
#include "resume/field_reader.h"

namespace check {

struct PlacedField {
  std::string_view text;  // into the file's data
  resume::FieldPlace place;
  int line = 1;  // where the field starts
};

enum class ScanEnd : uint8_t {
  kEndOfData,      // after a whole field, as the viewer's end-of-data test finds it
  kUnclosedQuote,  // the data ended inside a quoted field
  kNoLineEnd,      // the data ended inside an unquoted field: no comma or line end after it
};

// The fields of a file as read from its data, which must outlive the scan. A file of line ends
// alone holds one field a byte, so each is kept in 16 bytes and its text is found in the data.
class FieldScan {
 public:
  explicit FieldScan(std::string_view data) : data_(data) {}

  size_t Count() const { return fields_.size(); }  // every field read whole
  PlacedField Field(size_t index) const { return Unpack(fields_[index]); }
  int LineOf(size_t index) const { return static_cast<int>(fields_[index].line); }

  ScanEnd end = ScanEnd::kEndOfData;
  PlacedField broken;  // with any other end: the field whose reading failed, as far as it got

  void Add(const PlacedField& field);
  void Reserve(size_t count) { fields_.reserve(count); }

 private:
  struct Packed {
    uint32_t start;
    uint32_t end;
    uint32_t line;
    uint8_t length;
    uint8_t flags;
  };
  PlacedField Unpack(const Packed& packed) const;

  std::string_view data_;
  std::vector<Packed> fields_;
};

// Reads from the start of the file to the end of its data, as the viewer would if it read on.
FieldScan ScanFields(pc::DataFile& file);

}  // namespace check
