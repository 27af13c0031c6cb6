// The colour adapter's sixteen colours as red, green and blue (0xRRGGBB), for every backend that
// draws them in true colour: levels 00, 55, AA and FF, with the adapter's brown (AA5500) in place
// of dark yellow.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

inline constexpr std::array<uint32_t, 16> kPaletteRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace pc
