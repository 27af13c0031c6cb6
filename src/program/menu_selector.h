// The light-bar menu: a framed pop-up whose highlight bar moves over its items until Enter (or a
// click or tap on an item) chooses one or Esc cancels. One selection value is shared by every menu
// of the program.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "console/console.h"
#include "window/window.h"

namespace program {

// NOLINTBEGIN(readability-identifier-naming): the design's own names
struct MenuSpec {
  std::array<std::string_view, 11> Items{};  // entries 1 to Count are shown
  int16_t Count = 0;
  std::string_view Caption;
  int16_t Top = 0;
  int16_t Left = 0;
  int16_t Width = 0;
  window::WindowLook Look;
  int16_t HighlightAttr = 0;
  int16_t InitialItem = 0;
};
// NOLINTEND(readability-identifier-naming)

// The look both of the program's menus share: bright white on cyan with a bright white on
// magenta bar, the double border with its shadow on the right, growing from its centre, and
// item 1 highlighted first.
MenuSpec StandardMenu(std::string_view caption, int16_t top, int16_t left, int16_t width,
                      std::initializer_list<std::string_view> items);

class MenuSelector {
 public:
  MenuSelector(window::WindowStack& windows, console::Console& console)
      : windows_(windows), console_(console) {}

  // The chosen item, 1 to Count, or 0 for Esc; the same value is left in MenuChoice.
  int16_t MenuSelect(const MenuSpec& menu_spec);

  int16_t MenuChoice = 0;  // NOLINT(readability-identifier-naming): the design's own name

 private:
  void StartOnRememberedItem(const MenuSpec& menu_spec, int16_t count);
  void PaintHighlight(const window::WindowRecord& menu, int16_t attr);
  static int16_t ItemAt(const window::WindowRecord& menu, int16_t count,
                        const pc::PointerEvent& pointer);
  console::Input NextInput();

  window::WindowStack& windows_;
  console::Console& console_;
};

}  // namespace program
