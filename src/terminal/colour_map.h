// How a PC attribute byte looks on a terminal: colours in the terminal's (ANSI) numbering and
// the text attributes that stand in for brightness, blinking and the monochrome display's
// underline and reverse video.
#pragma once

#include <cstdint>

namespace terminal {

enum class ColourDepth { kNone, kEight, kSixteen };

struct CellStyle {
  int16_t foreground = 7;  // terminal colour numbers; unused for monochrome styles
  int16_t background = 0;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
  bool blank = false;  // the character is not shown at all
  bool operator==(const CellStyle&) const = default;
};

// The terminal colour that shows PC colour 0-7: ANSI orders blue, cyan, red and brown differently.
int16_t AnsiColour(int pc_colour);

// Mode 7, or a terminal without colours, follows the monochrome display's rules; every other
// mode shows the PC colours, bright foregrounds as colours 8-15 or, with 8 colours, as bold.
CellStyle StyleFor(uint8_t attribute, uint8_t video_mode, ColourDepth depth);

}  // namespace terminal
