// A display with no screen behind it that keeps the last frame it was handed, for runs of the
// program that print what it shows instead of drawing it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "pc/display.h"

namespace pc {

class LastFrameDisplay final : public Display {
 public:
  void Present(const ScreenFrame& frame) override {
    std::copy(frame.cells.begin(), frame.cells.end(), cells_.begin());
    cursor_ = frame.cursor;
  }
  std::span<const uint8_t, kPageBytes> Cells() const { return cells_; }
  CursorState Cursor() const { return cursor_; }

 private:
  std::array<uint8_t, kPageBytes> cells_{};
  CursorState cursor_;
};

}  // namespace pc
