// Reading the console colours from "resume$.cfg": eight fields, of which the third and fourth
// are the foreground and background colour numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/dos_files.h"
#include "resume/file_names.h"

namespace resume {

// The console colours read from "resume$.cfg"; set once at start-up.
struct ColourSettings {
  int16_t TextForeground = 0;
  int16_t TextBackground = 0;
};

// Entries 1 to 8; entry 0 is unused.
using ConfigFields = std::array<std::string, 9>;

// Reads every field of the file; fields after the eighth are read and ignored.
void ReadConfigFields(pc::DataFile& file, ConfigFields& fields);
// The numeric value of a field rounded to the nearest whole number; 0 when it holds no number.
int16_t FieldNumber(std::string_view field);
ColourSettings ColoursFrom(const ConfigFields& fields);

}  // namespace resume
