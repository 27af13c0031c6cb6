// The colour numbers the console's colour statement takes: foregrounds 0 to 15, and 16 to 31 for
// the same colours blinking; backgrounds 0 to 15, of which only the low three bits reach the
// screen. Anything else is error 5.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr int16_t kHighestForeground = 31;
inline constexpr int16_t kHighestBackground = 15;

}  // namespace pc
