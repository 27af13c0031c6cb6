// How a PC attribute byte looks on a terminal: colours in the terminal's (ANSI) numbering or as
// the PC's own RGB, and the text attributes that stand in for brightness, blinking and the
// monochrome display's underline and reverse video.
#pragma once

#include <cstdint>

namespace terminal {

// kDirect: the terminal takes 24-bit colours, so the PC's own palette is shown.
enum class ColourDepth { kNone, kEight, kSixteen, kDirect };

struct CellStyle {
  // Terminal colour numbers, or 0xRRGGBB with kDirect; unused for monochrome styles.
  int32_t foreground = 7;
  int32_t background = 0;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
  bool blank = false;  // the character is not shown at all
  bool operator==(const CellStyle&) const = default;
};

// The terminal colour that shows PC colour 0-7: ANSI orders blue, cyan, red and brown differently.
int16_t AnsiColour(int pc_colour);

// PC colour 0-15 as the colour adapter's text palette shows it, 0xRRGGBB.
int32_t PcRgb(int pc_colour);

// Mode 7 follows the monochrome display's rules. A terminal without colours shows the colour
// modes by brightness, as a monochrome monitor on a colour adapter does: a cyan or light grey
// background in reverse video, bright foregrounds bold. Otherwise the PC colours, bright
// foregrounds as colours 8-15 or, with 8 colours, as bold.
CellStyle StyleFor(uint8_t attribute, uint8_t video_mode, ColourDepth depth);

}  // namespace terminal
