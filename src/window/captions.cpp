// Captions go into the current window's top or bottom border, and the product label always into
// its bottom border; text lines are centred across the window on a row counted from its top.
#include "window/window.h"

namespace window {
namespace {

constexpr std::string_view kProductLabel = " Quilx / Vitae Works Viewer";

int16_t I16(int value) {
  return static_cast<int16_t>(value);
}

}  // namespace

void WindowStack::WindowCaption(int16_t position, std::string_view text) {
  const WindowRecord& w = Current();
  const int top_row = w.Top;
  const int bottom_row = w.Top + w.Height - 1;
  const int from_left = w.Left + 2;
  const int right_border = w.Left + w.Width - 1;
  // The last character lands two cells left of the right corner.
  const int from_right = w.Left + w.Width - static_cast<int>(text.size()) - 2;
  switch (position) {
    case 1:
      QPRINT(video_, I16(top_row), I16(from_left), text, w.Attr);
      break;
    case 2:
      QPRINTC(video_, I16(top_row), w.Left, I16(right_border), text, w.Attr);
      break;
    case 3:
      QPRINT(video_, I16(top_row), I16(from_right), text, w.Attr);
      break;
    case 4:
      QPRINT(video_, I16(bottom_row), I16(from_left), text, w.Attr);
      break;
    case 5:
      QPRINTC(video_, I16(bottom_row), w.Left, I16(right_border), text, w.Attr);
      break;
    case 6:
      QPRINT(video_, I16(bottom_row), I16(from_right), text, w.Attr);
      break;
    default:
      break;
  }
  QPRINT(video_, I16(bottom_row), I16(from_left), kProductLabel, w.Attr);
}

void WindowStack::CenterLine(int16_t row, std::string_view text) {
  const WindowRecord& w = Current();
  // The span ends one column past the right border, so lines sit half a cell right of a
  // centred caption.
  QPRINTC(video_, I16(w.Top + row), w.Left, I16(w.Left + w.Width), text, w.Attr);
}

void OpenInformationWindow(WindowStack& windows, int16_t top, int16_t left, int16_t height,
                           int16_t width, std::string_view caption) {
  constexpr int16_t kSingleHorizontalDoubleVertical = 3;
  constexpr int16_t kShadowOnTheLeft = 1;
  constexpr int16_t kGrowFromCentre = 1;
  constexpr int16_t kCaptionTopLeft = 1;
  windows.OpenWindow(top, left, height, width, ColorAttr(15, 3), kSingleHorizontalDoubleVertical,
                     kShadowOnTheLeft, kGrowFromCentre);
  windows.WindowCaption(kCaptionTopLeft, caption);
}

}  // namespace window
