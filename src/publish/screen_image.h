// The PC's text screen as a picture, drawn as the web program draws it: each cell's glyph
// from the glyph sheet of the web build (256 glyphs of 9 x 16 pixels in one row), in its
// foreground on its background, in the adapter's sixteen colours; and pictures to and from PNG.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/display.h"

namespace publish {

inline constexpr int kGlyphWidth = 9;
inline constexpr int kGlyphHeight = 16;
inline constexpr int kGlyphCount = 256;
inline constexpr int kScreenWidth = pc::kScreenColumns * kGlyphWidth;
inline constexpr int kScreenHeight = pc::kScreenRows * kGlyphHeight;

// Bytes that are no PNG, or not the picture they should be.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Eight bits each of red, green and blue, row by row from the top left.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  uint32_t At(int x, int y) const;  // 0xRRGGBB
  void Set(int x, int y, uint32_t rgb);
};

class GlyphSheet {
 public:
  // A pixel of the sheet is lit where it is light (the sheet is black and white).
  static GlyphSheet FromPng(std::string_view png);
  bool Lit(uint8_t code, int x, int y) const {
    return ((rows_[static_cast<size_t>(code) * kGlyphHeight + static_cast<size_t>(y)] >>
             (kGlyphWidth - 1 - x)) &
            1U) != 0;
  }

 private:
  std::array<uint16_t, static_cast<size_t>(kGlyphCount) * kGlyphHeight> rows_{};
};

// The whole screen, kScreenWidth x kScreenHeight. Blinking text is drawn in its visible half,
// and the blink bit takes nothing from the background, as the adapter shows it with blinking on.
RgbImage DrawScreen(std::span<const uint8_t, pc::kPageBytes> cells, const GlyphSheet& glyphs);

std::string EncodePng(const RgbImage& image);
RgbImage DecodePng(std::string_view png);

}  // namespace publish
