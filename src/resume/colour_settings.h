// Reading the console colours from "resume$.cfg": eight fields, of which the third and fourth
// are the foreground and background colour numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/dos_files.h"
#include "resume/file_names.h"

namespace resume {

// The console colours read from "resume$.cfg"; set once at start-up.
// NOLINTBEGIN(readability-identifier-naming): the design's own names
struct ColourSettings {
  int16_t TextForeground = 0;
  int16_t TextBackground = 0;
};
// NOLINTEND(readability-identifier-naming)

inline constexpr size_t kForegroundField = 3;
inline constexpr size_t kBackgroundField = 4;
inline constexpr std::array<std::string_view, 9> kConfigFieldNames{"",
                                                                   "no effect",
                                                                   "no effect",
                                                                   "console foreground colour",
                                                                   "console background colour",
                                                                   "no effect",
                                                                   "no effect",
                                                                   "no effect",
                                                                   "no effect"};

// Entries 1 to 8; entry 0 is unused.
using ConfigFields = std::array<std::string, 9>;
// The line each field began on, 0 for a field the file does not have.
using ConfigFieldLines = std::array<int, 9>;

// Reads every field of the file; fields after the eighth are read and ignored.
void ReadConfigFields(pc::DataFile& file, ConfigFields& fields, ConfigFieldLines* lines = nullptr);
// The numeric value of a field rounded to the nearest whole number; 0 when it holds no number.
int16_t FieldNumber(std::string_view field);
ColourSettings ColoursFrom(const ConfigFields& fields);
// True when the field begins with a number (after spaces and tabs), so FieldNumber does not
// merely default to 0.
bool HoldsNumber(std::string_view field);
// The field (3 or 4) whose colour the console cannot take, or 0 when both are in range.
size_t ColourOutOfRange(const ColourSettings& colours);
// Error 5 naming the settings file and the line of a colour out of range, as the console's
// colour statement would raise it without either.
void RequireColoursInRange(const ColourSettings& colours, std::string_view file_name,
                           const ConfigFieldLines& lines);

}  // namespace resume
