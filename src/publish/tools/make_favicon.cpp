// Draws the page's icon from the web build's glyph sheet: one glyph of the PC's font, doubled,
// in the adapter's colours, on a 32 x 32 square.
//
//     make_favicon GLYPHS.png OUTPUT.png
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "pc/palette.h"
#include "publish/screen_image.h"

namespace {

constexpr int kSide = 32;
constexpr int kScale = 2;
constexpr uint8_t kGlyph = 0x04;  // the diamond of the backdrop
constexpr int kForeground = 15;   // bright white
constexpr int kBackground = 5;    // magenta

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_favicon GLYPHS.png OUTPUT.png\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string png{std::istreambuf_iterator<char>(in), {}};
  try {
    const publish::GlyphSheet glyphs = publish::GlyphSheet::FromPng(png);
    publish::RgbImage icon{kSide, kSide, std::vector<uint8_t>(kSide * kSide * 3)};
    const int left = (kSide - publish::kGlyphWidth * kScale) / 2;
    const int top = (kSide - publish::kGlyphHeight * kScale) / 2;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const int glyph_x = (x - left) / kScale;
        const int glyph_y = (y - top) / kScale;
        const bool inside = x >= left && y >= top && glyph_x < publish::kGlyphWidth &&
                            glyph_y < publish::kGlyphHeight;
        const bool lit = inside && glyphs.Lit(kGlyph, glyph_x, glyph_y);
        icon.Set(x, y, static_cast<uint32_t>(pc::kTextPaletteRgb[lit ? kForeground : kBackground]));
      }
    }
    std::ofstream(argv[2], std::ios::binary) << publish::EncodePng(icon);
  } catch (const publish::ImageError& error) {
    std::fprintf(stderr, "make_favicon: %s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
