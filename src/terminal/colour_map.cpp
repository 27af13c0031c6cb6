#include "terminal/colour_map.h"

#include <array>

#include "pc/palette.h"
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

// What a monochrome monitor makes of a colour picture: the light backgrounds stand out as
// reverse video, bright text as bold, and text in its own background colour stays unseen.
CellStyle BrightnessStyle(uint8_t attribute) {
  CellStyle style;
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  style.reverse = background == 3 || background == 7;
  style.blank = foreground == background;
  style.bold = !style.blank && (foreground & kBrightBit) != 0;
  style.blink = !style.blank && (attribute & kBlinkBit) != 0;
  return style;
}

}  // namespace

int32_t PcRgb(int pc_colour) {
  return pc::kTextPaletteRgb[static_cast<size_t>(pc_colour & 0x0F)];
}

int16_t AnsiColour(int pc_colour) {
  static constexpr std::array<int16_t, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[static_cast<size_t>(pc_colour & 7)];
}

CellStyle StyleFor(uint8_t attribute, uint8_t video_mode, ColourDepth depth) {
  if (video_mode == pc::kMonochromeTextMode) return MonochromeStyle(attribute);
  if (depth == ColourDepth::kNone) return BrightnessStyle(attribute);
  CellStyle style;
  const int foreground = attribute & 0x0F;
  style.blink = (attribute & kBlinkBit) != 0;
  if (depth == ColourDepth::kDirect) {
    style.foreground = PcRgb(foreground);
    style.background = PcRgb((attribute >> 4) & 0x07);
    return style;
  }
  const bool bright = (foreground & kBrightBit) != 0;
  style.foreground = AnsiColour(foreground);
  if (bright && depth == ColourDepth::kSixteen) style.foreground += 8;
  style.bold = bright && depth == ColourDepth::kEight;
  style.background = AnsiColour(attribute >> 4);
  return style;
}

}  // namespace terminal
