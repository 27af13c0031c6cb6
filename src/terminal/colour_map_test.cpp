/*
 * Checks how PC attribute bytes become terminal styles, from single colours up to whole
 * attributes. The first two tests cover the colour number and RGB conversions; the last runs
 * StyleFor over a table of attribute, video mode and colour depth. Expected styles come from two
 * helpers that start from a default CellStyle, and equality compares every field, so a flag set by
 * mistake fails a case just as a wrong colour does.
 */
#include "terminal/colour_map.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace terminal {
namespace {

struct StyleCase {
  std::string_view name;
  uint8_t attribute;
  uint8_t mode;
  ColourDepth depth;
  CellStyle style;
};

// Underline, reverse and blank stay false, so each case built here also checks that a colour style
// leaves them alone.
CellStyle Colours(int32_t foreground, int32_t background, bool bold = false, bool blink = false) {
  CellStyle style;
  style.foreground = foreground;
  style.background = background;
  style.bold = bold;
  style.blink = blink;
  return style;
}

// The colours keep their defaults of 7 and 0. That matches because the monochrome and no-colour
// paths of StyleFor never assign them.
CellStyle Mono(bool bold, bool blink, bool underline, bool reverse, bool blank = false) {
  CellStyle style;
  style.bold = bold;
  style.blink = blink;
  style.underline = underline;
  style.reverse = reverse;
  style.blank = blank;
  return style;
}

// The two orders differ by swapping bits 1 and 4: PC 1 becomes 4 and PC 3 becomes 6, while 0, 2, 5
// and 7 stay as they are.
TEST(ColourMapTest, PcColoursInAnsiOrder) {
  const std::vector<int16_t> expected = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int colour = 0; colour < 8; ++colour)
    EXPECT_EQ(AnsiColour(colour), expected[colour]) << colour;
}

// The adapter's rule, not a copy of its table: red, green and blue at AA, intensity adding 55 to
// each, and colour 6 brown (its green at 55) rather than dark yellow.
TEST(ColourMapTest, TrueColoursAreTheAdaptersSixteen) {
  for (int colour = 0; colour < 16; ++colour) {
    // Bit 4 is red, 2 green and 1 blue. Colour 12 has red and intensity, giving FF for red and 55
    // for the other two: 0xFF5555.
    const auto level = [&](int bit) {
      return ((colour & bit) != 0 ? 0xAA : 0) + ((colour & 8) != 0 ? 0x55 : 0);
    };
    // Only colour 6 is the exception. Its bright partner, 14, follows the rule and comes out as
    // 0xFFFF55.
    const int green = colour == 6 ? 0x55 : level(2);
    EXPECT_EQ(PcRgb(colour), (level(4) << 16) | (green << 8) | level(1)) << colour;
  }
}

// In mode 7 StyleFor returns before it looks at the depth, so the depth given in the monochrome
// rows has no effect on their result.
TEST(ColourMapTest, AttributesAsTheTerminalShowsThem) {
  const auto k16 = ColourDepth::kSixteen;
  const auto k8 = ColourDepth::kEight;
  // Take 0xAC with 16 colours: the top bit is blink, the background is 2 and the foreground 12.
  // The foreground's low three bits, 4, map to ANSI 1, and brightness adds 8, giving 9 on 2. With
  // 8 colours brightness turns into bold instead, so 0x0E gives bold 3.
  const std::vector<StyleCase> cases = {
      {"backdrop: bright white on magenta", 0x5F, 3, k16, Colours(15, 5)},
      {"backdrop with 8 colours", 0x5F, 3, k8, Colours(7, 5, true)},
      {"window: bright white on cyan", 0x3F, 3, k16, Colours(15, 6)},
      {"light grey on black", 0x07, 3, k16, Colours(7, 0)},
      {"blue on red", 0x41, 3, k16, Colours(4, 1)},
      {"brown on blue", 0x16, 3, k8, Colours(3, 4)},
      {"yellow: bright brown", 0x0E, 3, k16, Colours(11, 0)},
      {"yellow with 8 colours", 0x0E, 3, k8, Colours(3, 0, true)},
      {"blinking bright red on green", 0xAC, 3, k16, Colours(9, 2, false, true)},
      {"blink bit with 8 colours", 0x87, 3, k8, Colours(7, 0, false, true)},
      {"dark grey on black", 0x08, 3, k16, Colours(8, 0)},
      {"shadow: black on black", 0x00, 3, k16, Colours(0, 0)},
      {"dark grey on black with 8 colours", 0x08, 3, k8, Colours(0, 0, true)},
      {"monochrome normal", 0x07, 7, k16, Mono(false, false, false, false)},
      {"monochrome bright", 0x0F, 7, k16, Mono(true, false, false, false)},
      {"monochrome blank", 0x00, 7, k16, Mono(false, false, false, false, true)},
      {"monochrome blank with bright bit", 0x08, 7, k16, Mono(false, false, false, false, true)},
      {"monochrome blank with blink bit", 0x80, 7, k16, Mono(false, false, false, false, true)},
      {"monochrome reverse", 0x70, 7, k16, Mono(false, false, false, true)},
      {"monochrome bright reverse blinking", 0xF8, 7, k16, Mono(true, true, false, true)},
      {"monochrome underline", 0x01, 7, k16, Mono(false, false, true, false)},
      {"monochrome bright underline on any background", 0x49, 7, k16,
       Mono(true, false, true, false)},
      {"monochrome: other colours are normal", 0x5F, 7, k16, Mono(true, false, false, false)},
      {"no colours: a light grey background in reverse video", 0x70, 3, ColourDepth::kNone,
       Mono(false, false, false, true)},
      {"no colours: the window, bright white on cyan", 0x3F, 3, ColourDepth::kNone,
       Mono(true, false, false, true)},
      {"no colours: the menu bar, bright white on magenta", 0x5F, 3, ColourDepth::kNone,
       Mono(true, false, false, false)},
      {"no colours: blinking on light grey", 0xF1, 3, ColourDepth::kNone,
       Mono(false, true, false, true)},
      {"no colours: text in its own colour stays unseen", 0x33, 3, ColourDepth::kNone,
       Mono(false, false, false, true, true)},
      {"no colours: underline only on the monochrome display", 0x01, 3, ColourDepth::kNone,
       Mono(false, false, false, false)},
      {"24-bit: the backdrop in the PC's own colours", 0x5F, 3, ColourDepth::kDirect,
       Colours(0xFFFFFF, 0xAA00AA)},
      {"24-bit: brown is not dark yellow", 0x16, 3, ColourDepth::kDirect,
       Colours(0xAA5500, 0x0000AA)},
      {"24-bit: blinking yellow on dark grey's background", 0x8E, 3, ColourDepth::kDirect,
       Colours(0xFFFF55, 0x000000, false, true)},
  };
  // EXPECT_EQ does not stop the loop, so one run reports every failing row, each by its name.
  for (const StyleCase& c : cases)
    EXPECT_EQ(StyleFor(c.attribute, c.mode, c.depth), c.style) << c.name;
}

}  // namespace
}  // namespace terminal
