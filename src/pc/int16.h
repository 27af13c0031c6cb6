// The program's numbers are 16-bit signed integers: arithmetic is done wider and kept to 16 bits,
// as the original's integer variables keep it.
#pragma once

#include <cstdint>

namespace pc {

constexpr int16_t I16(int value) {
  return static_cast<int16_t>(value);
}

}  // namespace pc
