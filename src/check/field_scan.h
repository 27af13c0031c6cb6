// Every field of a field-structured file, read with the program's own field reader, with where
// each stood and how the reading ended.
#pragma once

#include <array>
#include <cstdint>
#include <string>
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

// The fields of a file, read from its start to the end of its data, as the viewer would if it
// read on. A file of line ends alone holds a field a byte, so the fields are not kept: a field
// asked for is read again from the nearest of the points kept on the way, and the fields read
// last are at hand for the checks that look back a line. The file's reading position belongs
// to the scan from now on.
class FieldScan {
 public:
  explicit FieldScan(pc::DataFile& file);
  FieldScan(const FieldScan&) = delete;
  FieldScan& operator=(const FieldScan&) = delete;

  size_t Count() const { return count_; }  // every field read whole
  PlacedField Field(size_t index) const;
  int LineOf(size_t index) const { return Field(index).line; }

  ScanEnd end = ScanEnd::kEndOfData;
  PlacedField broken;  // with any other end: the field whose reading failed, as far as it got

 private:
  static constexpr size_t kFieldsBetweenMarks = 64;
  static constexpr size_t kBytesBetweenMarks = 4096;
  static constexpr size_t kRecentFields = 64;

  struct Mark {
    size_t index;  // of the field that starts here
    pc::DataFile::ReadingPoint point;
  };
  struct Recent {
    size_t index = SIZE_MAX;
    PlacedField field;
  };

  PlacedField ReadNext() const;  // the field at the file's reading position
  void ReadAll();

  pc::DataFile& file_;
  size_t count_ = 0;
  std::vector<Mark> marks_;        // every 64th field, and any that starts 4 KiB on from the last
  mutable size_t next_index_ = 0;  // of the field at the file's reading position
  mutable std::array<Recent, kRecentFields> recent_{};  // by index modulo their number
  mutable std::string text_;
};

}  // namespace check
