// What a code page 437 byte shows as on a terminal that cannot take Unicode: an ASCII look-alike,
// or a symbol of the terminal's own line-drawing set for the frames, shades and arrows.
#pragma once

#include <cstdint>

namespace pc {

struct AsciiGlyph {
  char ascii = ' ';
  // The line-drawing character's key in the terminal's alternate set (as in terminfo's acsc:
  // 'q' horizontal line, 'l' upper left corner, ...), or 0 for plain ASCII.
  char line_drawing = 0;
  bool operator==(const AsciiGlyph&) const = default;
};

AsciiGlyph AsciiFallback(uint8_t byte);

}  // namespace pc
