/*
 * Turns the page's character bytes into text row by row, passing over the attribute byte that
 * follows each.
 */
#include "pc/screen_text.h"

#include "pc/ascii_glyphs.h"

namespace pc {

std::string ScreenText(std::span<const uint8_t, kPageBytes> cells, MessageCharset charset) {
  std::string text;
  // A glyph takes at most 3 bytes in UTF-8, so this reserves 25 * 241 = 6025 bytes.
  text.reserve(kScreenRows * (kScreenColumns * 3 + 1));
  for (size_t row = 0; row < kScreenRows; ++row) {
    for (size_t column = 0; column < kScreenColumns; ++column) {
      const uint8_t character = cells[(row * kScreenColumns + column) * 2];
      if (charset == MessageCharset::kUtf8) {
        AppendCp437AsUtf8(text, character);
      } else {
        text.push_back(AsciiFallback(character).ascii);
      }
    }
    text.push_back('\n');
  }
  return text;
}

}  // namespace pc
