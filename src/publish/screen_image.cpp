/*
 * Turns a page of text cells into an RGB picture and moves pictures to and from PNG bytes in
 * memory. A glyph sheet comes in through the same PNG decoder and is packed into one bit mask per
 * glyph row; drawing looks up each cell's pixels in those masks and fills a three-byte-per-pixel
 * buffer, which the encoder hands to libpng as it is. A picture that libpng refuses, or one of the
 * wrong size, ends in an ImageError that carries the reason.
 */
#include "publish/screen_image.h"

#include <png.h>

#include <cstdlib>
#include <memory>

#include "pc/palette.h"

namespace publish {
namespace {

constexpr uint8_t kForegroundBits = 0x0F;
constexpr uint8_t kBackgroundBits = 0x07;
constexpr int kChannels = 3;
constexpr uint8_t kLitFrom = 128;
// Far beyond any picture the publisher reads, so that a damaged size never takes the memory.
constexpr uint64_t kLargestPixels = uint64_t{1} << 24;

// libpng's simplified interface keeps its state in the image structure; this frees it on every
// path out, a failed read included.
struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  // A copy would hold the same libpng state and free it a second time.
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

// Rows follow each other without padding, the layout libpng assumes for a row stride of 0. In a
// picture 2304 pixels wide, x 9 and y 1 give (2304 + 9) * 3 = 6939. Both must lie inside the
// picture.
size_t PixelIndex(int width, int x, int y) {
  return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * kChannels;
}

}  // namespace

uint32_t RgbImage::At(int x, int y) const {
  const size_t at = PixelIndex(width, x, y);
  return (static_cast<uint32_t>(pixels[at]) << 16) | (static_cast<uint32_t>(pixels[at + 1]) << 8) |
         pixels[at + 2];
}

void RgbImage::Set(int x, int y, uint32_t rgb) {
  const size_t at = PixelIndex(width, x, y);
  pixels[at] = static_cast<uint8_t>(rgb >> 16);
  pixels[at + 1] = static_cast<uint8_t>(rgb >> 8);
  pixels[at + 2] = static_cast<uint8_t>(rgb);
}

GlyphSheet GlyphSheet::FromPng(std::string_view png) {
  const RgbImage sheet = DecodePng(png);
  // The loops below index by the fixed glyph sizes, so only a sheet of exactly 2304 x 16 pixels
  // may pass.
  if (sheet.width != kGlyphCount * kGlyphWidth || sheet.height != kGlyphHeight)
    throw ImageError("a glyph sheet is " + std::to_string(kGlyphCount * kGlyphWidth) + " x " +
                     std::to_string(kGlyphHeight) + " pixels, not " + std::to_string(sheet.width) +
                     " x " + std::to_string(sheet.height));
  GlyphSheet glyphs;
  for (int code = 0; code < kGlyphCount; ++code) {
    for (int y = 0; y < kGlyphHeight; ++y) {
      uint16_t bits = 0;
      for (int x = 0; x < kGlyphWidth; ++x) {
        const bool lit =
            sheet.pixels[PixelIndex(sheet.width, code * kGlyphWidth + x, y)] >= kLitFrom;
        // The leftmost column ends in bit 8 and the ninth in bit 0, as Lit expects; a row lit only
        // at its left edge is 0x100.
        bits = static_cast<uint16_t>((bits << 1) | (lit ? 1U : 0U));
      }
      glyphs.rows_[static_cast<size_t>(code) * kGlyphHeight + static_cast<size_t>(y)] = bits;
    }
  }
  return glyphs;
}

RgbImage DrawScreen(std::span<const uint8_t, pc::kPageBytes> cells, const GlyphSheet& glyphs) {
  RgbImage image{
      kScreenWidth, kScreenHeight,
      std::vector<uint8_t>(static_cast<size_t>(kScreenWidth) * kScreenHeight * kChannels)};
  for (int row = 0; row < pc::kScreenRows; ++row) {
    for (int column = 0; column < pc::kScreenColumns; ++column) {
      const size_t cell = (static_cast<size_t>(row) * pc::kScreenColumns + column) * 2;
      const uint8_t code = cells[cell];
      const uint8_t attribute = cells[cell + 1];
      const uint32_t foreground =
          static_cast<uint32_t>(pc::kTextPaletteRgb[attribute & kForegroundBits]);
      // Attribute 0x9F draws colour 15 on colour 1: shifted right by four it is 9, and the mask
      // drops the blink bit.
      const uint32_t background =
          static_cast<uint32_t>(pc::kTextPaletteRgb[(attribute >> 4) & kBackgroundBits]);
      for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
          image.Set(column * kGlyphWidth + x, row * kGlyphHeight + y,
                    glyphs.Lit(code, x, y) ? foreground : background);
        }
      }
    }
  }
  return image;
}

std::string EncodePng(const RgbImage& image) {
  PngImage png;
  png.image.width = static_cast<png_uint_32>(image.width);
  png.image.height = static_cast<png_uint_32>(image.height);
  png.image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // Without a buffer this call only measures; the one below writes.
  if (png_image_write_get_memory_size(png.image, size, 0, image.pixels.data(), 0, nullptr) == 0)
    throw ImageError(std::string("cannot make a PNG: ") + png.image.message);
  std::string bytes(size, '\0');
  if (png_image_write_to_memory(&png.image, bytes.data(), &size, 0, image.pixels.data(), 0,
                                nullptr) == 0)
    throw ImageError(std::string("cannot make a PNG: ") + png.image.message);
  bytes.resize(size);
  return bytes;
}

RgbImage DecodePng(std::string_view bytes) {
  PngImage png;
  if (png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()) == 0)
    throw ImageError(std::string("not a PNG picture (") + png.image.message + ")");
  // Checked before the pixels are allocated, and in 64 bits, because a product of two 32-bit sizes
  // could wrap round and pass.
  if (uint64_t{png.image.width} * png.image.height > kLargestPixels)
    throw ImageError("a PNG picture of " + std::to_string(png.image.width) + " x " +
                     std::to_string(png.image.height) + " pixels, too large to read");
  // Reading the header filled in the file's own format, so this has to follow it, and
  // PNG_IMAGE_SIZE below depends on it.
  png.image.format = PNG_FORMAT_RGB;
  RgbImage image{static_cast<int>(png.image.width), static_cast<int>(png.image.height),
                 std::vector<uint8_t>(PNG_IMAGE_SIZE(png.image))};
  if (png_image_finish_read(&png.image, nullptr, image.pixels.data(), 0, nullptr) == 0)
    throw ImageError(std::string("a damaged PNG picture (") + png.image.message + ")");
  return image;
}

}  // namespace publish
