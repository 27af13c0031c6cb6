// A test machine for the menus: the shared test machine with a menu selector on its window stack,
// the keys the menus act on, and a way to tell which item a menu window has lit.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "pc/video_adapter.h"
#include "program/menu_selector.h"
#include "support/test_machine.h"

namespace program::menu_testing {

struct MenuMachine : testing_support::TestMachine {
  MenuSelector menus{windows, console};
};

using testing_support::Character;
using testing_support::Extended;
inline constexpr uint16_t kUp = Extended(pc::kScanUp);
inline constexpr uint16_t kDown = Extended(pc::kScanDown);
inline constexpr uint16_t kEnterKey = Character('\r');
inline constexpr uint16_t kEscKey = Character('\x1b');

inline constexpr uint8_t kWindowAttr = 0x3F;     // bright white on cyan
inline constexpr uint8_t kHighlightAttr = 0x5F;  // bright white on magenta

// The item whose row carries the highlight in a menu window at (top, left) of `width`
// columns, or 0 when no row of its `count` items does.
inline int HighlightedItem(const pc::VideoAdapter& video, int top, int left, int width, int count) {
  for (int item = 1; item <= count; ++item) {
    bool lit = video.AttrAt(top + item, left) == kWindowAttr;
    for (int column = left + 1; column <= left + width - 2; ++column)
      lit = lit && video.AttrAt(top + item, column) == kHighlightAttr;
    if (lit) return item;
  }
  return 0;
}

}  // namespace program::menu_testing
