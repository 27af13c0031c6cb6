// The reader of every field-structured file: text fields separated by commas or line ends,
// optionally in double quotes, with an end-of-data test made before each field.
#pragma once

#include <cstddef>
#include <string>

#include "pc/dos_files.h"

namespace resume {

inline constexpr size_t kMaxFieldLength = 255;

// Reads the next field into `field`, reusing its storage. Error 62 when the data ends where a
// field, or the rest of one, is needed.
void ReadField(pc::DataFile& file, std::string& field);
// True when no character remains before the end of data.
bool EndOfData(pc::DataFile& file);

}  // namespace resume
