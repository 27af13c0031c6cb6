#include "terminal/colour_map.h"

#include <array>

#include "pc/video_adapter.h"

namespace terminal {
namespace {

constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kBrightBit = 0x08;

CellStyle MonochromeStyle(uint8_t attribute) {
  CellStyle style;
  // Black on black, with or without the bright and blink bits, shows nothing on the display.
  if ((attribute & 0x77) == 0) {
    style.blank = true;
    return style;
  }
  style.reverse = (attribute & 0x77) == 0x70;
  style.underline = !style.reverse && (attribute & 0x07) == 0x01;
  style.bold = (attribute & kBrightBit) != 0;
  style.blink = (attribute & kBlinkBit) != 0;
  return style;
}

}  // namespace

int16_t AnsiColour(int pc_colour) {
  static constexpr std::array<int16_t, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[static_cast<size_t>(pc_colour & 7)];
}

CellStyle StyleFor(uint8_t attribute, uint8_t video_mode, ColourDepth depth) {
  if (video_mode == pc::kMonochromeTextMode || depth == ColourDepth::kNone) {
    return MonochromeStyle(attribute);
  }
  CellStyle style;
  const int foreground = attribute & 0x0F;
  const bool bright = (foreground & kBrightBit) != 0;
  style.foreground = AnsiColour(foreground);
  if (bright && depth == ColourDepth::kSixteen) style.foreground += 8;
  style.bold = bright && depth == ColourDepth::kEight;
  style.background = AnsiColour(attribute >> 4);
  style.blink = (attribute & kBlinkBit) != 0;
  return style;
}

}  // namespace terminal
