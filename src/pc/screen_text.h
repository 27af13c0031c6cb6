// The visible page as text: 25 lines of 80 glyphs, each ended by a line feed, every cell shown
// as the PC shows its character (code page 437, control codes as their symbols) in UTF-8, or by
// its ASCII look-alike for a terminal that reads nothing else.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pc/display.h"
#include "pc/message_text.h"

namespace pc {

std::string ScreenText(std::span<const uint8_t, kPageBytes> cells,
                       MessageCharset charset = MessageCharset::kUtf8);

}  // namespace pc
