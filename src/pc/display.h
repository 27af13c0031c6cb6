// What the emulated adapter shows: the visible text page, the hardware cursor and the beeps
// since the last frame. The terminal backend implements Display; tests record frames.
#pragma once

#include <cstdint>
#include <span>

namespace pc {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kPageBytes = kScreenRows * kScreenColumns * 2;

struct CursorState {
  uint8_t row = 0;  // 0-based
  uint8_t column = 0;
  bool visible = false;
};

struct ScreenFrame {
  std::span<const uint8_t, kPageBytes> cells;  // character byte, then attribute byte
  CursorState cursor;
  uint8_t video_mode = 3;
  int16_t beeps = 0;
};

class Display {
 public:
  virtual ~Display() = default;
  virtual void Present(const ScreenFrame& frame) = 0;
};

}  // namespace pc
