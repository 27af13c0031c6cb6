// The visible page as text: 25 lines of 80 glyphs in UTF-8, each ended by a line feed, every
// cell shown as the PC shows its character (code page 437, control codes as their symbols).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pc/display.h"

namespace pc {

std::string ScreenText(std::span<const uint8_t, kPageBytes> cells);

}  // namespace pc
