// The light-bar menu: one pop-up window per call, the items written once, and a highlight bar
// that only ever recolours the interior of one row while the keys move it. A click or tap on an
// item moves the bar there and chooses it.
#include "program/menu_selector.h"

#include <algorithm>
#include <span>

namespace program {
namespace {

constexpr int16_t kMaxItems = 10;

enum class MenuKey { kUp, kDown, kChoose, kCancel, kNone };

// An extended key is compared by its scan code taken as a character, so a capital H acts
// exactly like the Up arrow and Alt+X (scan code 45, the code of "-") moves up.
MenuKey Classify(uint8_t character) {
  switch (character) {
    case pc::kScanUp:    // "H"
    case pc::kScanLeft:  // "K"
    case '-':
    case '8':
    case '4':
      return MenuKey::kUp;
    case pc::kScanDown:   // "P"
    case pc::kScanRight:  // "M"
    case '+':
    case '2':
    case '6':
      return MenuKey::kDown;
    case pc::kEnter:
      return MenuKey::kChoose;
    case pc::kEscape:
      return MenuKey::kCancel;
    default:
      return MenuKey::kNone;
  }
}

}  // namespace

MenuSpec StandardMenu(std::string_view caption, int16_t top, int16_t left, int16_t width,
                      std::initializer_list<std::string_view> items) {
  MenuSpec menu_spec;
  for (const std::string_view item : items) {
    if (menu_spec.Count == kMaxItems) break;
    menu_spec.Items[++menu_spec.Count] = item;
  }
  menu_spec.Caption = caption;
  menu_spec.Top = top;
  menu_spec.Left = left;
  menu_spec.Width = width;
  menu_spec.Look = {window::ColorAttr(15, 3), window::FrameKind::kDouble,
                    window::ShadowSide::kRight, window::WindowGrowth::kFromCentre};
  menu_spec.HighlightAttr = window::ColorAttr(15, 5);
  menu_spec.InitialItem = 1;
  return menu_spec;
}

int16_t MenuSelector::MenuSelect(const MenuSpec& menu_spec) {
  // The items table holds ten texts; a count outside 1 to 10 would index past it.
  const int16_t count = std::clamp<int16_t>(menu_spec.Count, 1, kMaxItems);
  windows_.OpenWindow(menu_spec.Top, menu_spec.Left, static_cast<int16_t>(count + 2),
                      menu_spec.Width, menu_spec.Look);
  windows_.WindowCaption(window::CaptionPlace::kTopCentre, menu_spec.Caption);
  const window::WindowRecord& menu = windows_.Current();
  pc::VideoAdapter& video = console_.Pc().video;
  for (int16_t item = 1; item <= count; ++item) {
    window::QPRINTC(video, static_cast<int16_t>(menu.Top + item), menu.Left,
                    static_cast<int16_t>(menu.Left + menu.Width), menu_spec.Items[item],
                    menu_spec.Look.Attr);
  }
  StartOnRememberedItem(menu_spec, count);
  for (;;) {
    PaintHighlight(menu, menu_spec.HighlightAttr);
    console_.Pc().narrator.Tell({pc::Wait::kMenu, menu_spec.Caption,
                                 std::span(menu_spec.Items).subspan(1, static_cast<size_t>(count)),
                                 MenuChoice, count});
    const console::Input input = NextInput();
    MenuKey action = input.pointer ? MenuKey::kNone : Classify(input.key.Last());
    if (input.pointer && input.pointer->action == pc::PointerAction::kPress) {
      if (const int16_t item = ItemAt(menu, count, *input.pointer); item != 0) {
        // The highlight moves to the item as the keys would move it, and is seen there before
        // the item is chosen.
        PaintHighlight(menu, menu_spec.Look.Attr);
        MenuChoice = item;
        PaintHighlight(menu, menu_spec.HighlightAttr);
        console_.Pc().video.PresentNow();
        action = MenuKey::kChoose;
      }
    }
    PaintHighlight(menu, menu_spec.Look.Attr);
    switch (action) {
      case MenuKey::kUp:
        --MenuChoice;
        break;
      case MenuKey::kDown:
        ++MenuChoice;
        break;
      case MenuKey::kChoose:
        windows_.CloseWindow();
        return MenuChoice;
      case MenuKey::kCancel:
        MenuChoice = 0;
        windows_.CloseWindow();
        return 0;
      case MenuKey::kNone:
        break;
    }
    if (MenuChoice > count) MenuChoice = 1;
    if (MenuChoice < 1) MenuChoice = count;
  }
}

// Another menu may have left a larger choice than this one has items; clamping keeps the bar
// inside the window.
void MenuSelector::StartOnRememberedItem(const MenuSpec& menu_spec, int16_t count) {
  if (MenuChoice == 0) MenuChoice = menu_spec.InitialItem != 0 ? menu_spec.InitialItem : int16_t{1};
  MenuChoice = std::clamp<int16_t>(MenuChoice, 1, count);
}

void MenuSelector::PaintHighlight(const window::WindowRecord& menu, int16_t attr) {
  window::QATTR(console_.Pc().video, static_cast<int16_t>(menu.Top + MenuChoice),
                static_cast<int16_t>(menu.Left + 1), 1, static_cast<int16_t>(menu.Width - 2), attr);
}

// An item's row, anywhere across the window from border to border.
int16_t MenuSelector::ItemAt(const window::WindowRecord& menu, int16_t count,
                             const pc::PointerEvent& pointer) {
  const int item = pointer.row - menu.Top;
  const bool across = pointer.column >= menu.Left && pointer.column < menu.Left + menu.Width;
  return across && item >= 1 && item <= count ? static_cast<int16_t>(item) : int16_t{0};
}

console::Input MenuSelector::NextInput() {
  // The keyboard blocks inside its wait when nothing is typed, so this loop does not spin.
  console::Input input = console_.ReadInputBlocking();
  while (input.None()) input = console_.ReadInputBlocking();
  return input;
}

}  // namespace program
