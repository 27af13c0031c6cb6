#include "pc/ascii_glyphs.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(AsciiGlyphsTest, FramesUseTheLineDrawingSetAndTextStaysReadable) {
  EXPECT_EQ(AsciiFallback('A'), (AsciiGlyph{'A', 0}));
  EXPECT_EQ(AsciiFallback(0x00), (AsciiGlyph{' ', 0}));
  EXPECT_EQ(AsciiFallback(0xFF), (AsciiGlyph{' ', 0}));
  EXPECT_EQ(AsciiFallback(0xC9), (AsciiGlyph{'+', 'l'}));  // double upper left corner
  EXPECT_EQ(AsciiFallback(0xDA), (AsciiGlyph{'+', 'l'}));  // single upper left corner
  EXPECT_EQ(AsciiFallback(0xCD), (AsciiGlyph{'-', 'q'}));
  EXPECT_EQ(AsciiFallback(0xBA), (AsciiGlyph{'|', 'x'}));
  EXPECT_EQ(AsciiFallback(0xBC), (AsciiGlyph{'+', 'j'}));
  EXPECT_EQ(AsciiFallback(0x04), (AsciiGlyph{'*', '`'}));  // the backdrop's diamond
  EXPECT_EQ(AsciiFallback(0xB1), (AsciiGlyph{'#', 'a'}));
  EXPECT_EQ(AsciiFallback(0x82), (AsciiGlyph{'e', 0}));
  // No byte ever reaches the terminal as a control character.
  for (int byte = 0; byte < 256; ++byte) {
    const char ascii = AsciiFallback(static_cast<uint8_t>(byte)).ascii;
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << byte;
  }
}

}  // namespace
}  // namespace pc
