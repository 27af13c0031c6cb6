// The reader of every field-structured file: text fields separated by commas or line ends,
// optionally in double quotes, with an end-of-data test made before each field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pc/dos_files.h"

namespace resume {

inline constexpr size_t kMaxFieldLength = 255;

// What ended a field.
enum class FieldEnd : uint8_t {
  kComma,
  kLineEnd,
  kEndOfData,  // only after a closing quote; an unquoted field there is error 62
  kNextField,  // a character after a closing quote, which begins the next field
};

// Where a field stood in its file, as offsets into the file's data (DataFile::PlaceOf turns
// them into lines and columns); for tools that name places. The viewer reads without it.
struct FieldPlace {
  size_t start = 0;       // the field's first character after skipped spaces: its quote if quoted
  size_t text_start = 0;  // the first character of its text: the n-th character of the field
                          // stands at TextStart + n
  size_t end = 0;         // the comma or line end that ended it, or where the data or it ended
  bool quoted = false;
  bool cut = false;  // it held more than 255 characters; the rest was dropped
  FieldEnd ending = FieldEnd::kLineEnd;
};

// Reads the next field into `field`, reusing its storage. Error 62 when the data ends where a
// field, or the rest of one, is needed. With `place`, it also says where the field stood; when
// the reading fails, Start, TextStart and Quoted still tell where the failed field began.
void ReadField(pc::DataFile& file, std::string& field, FieldPlace* place = nullptr);
// True when no character remains before the end of data.
bool EndOfData(pc::DataFile& file);

}  // namespace resume
