/*
 * Builds the directory from constants and computed pixels: template, one small text file per
 * kWebFiles entry, then a glyph sheet drawn in memory and encoded as PNG.
 */
#include "support/fake_web_directory.h"

#include <fstream>
#include <string>

#include "publish/screen_image.h"
#include "publish/web_files.h"

namespace testing_support {

void MakeFakeWebDirectory(const std::filesystem::path& directory) {
  std::filesystem::create_directory(directory);
  std::ofstream(directory / publish::kPageTemplate, std::ios::binary) << kFakePageTemplate;
  for (const publish::WebFile& file : publish::kWebFiles)
    std::ofstream(directory / file.name, std::ios::binary) << "the bytes of " << file.name << "\n";
  publish::RgbImage sheet{publish::kGlyphCount * publish::kGlyphWidth, publish::kGlyphHeight, {}};
  // The image starts with no pixels, so three bytes for each are made here before Set draws.
  sheet.pixels.resize(static_cast<size_t>(sheet.width) * sheet.height * 3);
  for (int code = 0; code < publish::kGlyphCount; ++code) {
    for (int y = 0; y < publish::kGlyphHeight; ++y) {
      for (int x = 0; x < publish::kGlyphWidth; ++x) {
        // Glyphs lie side by side in code order; code 1 is lit where x + 2y is a multiple of 8, as
        // at (0, 0), and code 0 is all black.
        sheet.Set(code * publish::kGlyphWidth + x, y,
                  FakeGlyphLit(static_cast<uint8_t>(code), x, y) ? 0xFFFFFF : 0);
      }
    }
  }
  std::ofstream(directory / publish::kGlyphSheet, std::ios::binary) << publish::EncodePng(sheet);
}

}  // namespace testing_support
