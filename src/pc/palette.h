// The colour adapter's sixteen text colours, as its monitor shows them: levels 00, 55, AA and
// FF, with the adapter's brown (AA5500) in place of dark yellow. The one table of them: the
// terminal's direct colours use it, and the page's script and its tests are made from it.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// PC colour 0-15 as 0xRRGGBB.
inline constexpr std::array<int32_t, 16> kTextPaletteRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace pc
