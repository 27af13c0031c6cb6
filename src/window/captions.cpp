// Captions go into the current window's top or bottom border, and the product label always into
// its bottom border; text lines are centred across the window on a row counted from its top.
#include "window/window.h"

namespace window {
namespace {

constexpr std::string_view kProductLabel = " Quilx / Vitae Works Viewer";

}  // namespace

void WindowStack::WindowCaption(CaptionPlace place, std::string_view text) {
  const WindowRecord& w = Current();
  const int top_row = w.Top;
  const int bottom_row = w.Top + w.Height - 1;
  const int from_left = w.Left + 2;
  const int right_border = w.Left + w.Width - 1;
  // The last character lands two cells left of the right corner.
  const int from_right = w.Left + w.Width - static_cast<int>(text.size()) - 2;
  switch (place) {
    case CaptionPlace::kTopLeft:
      QPRINT(video_, I16(top_row), I16(from_left), text, w.Attr);
      break;
    case CaptionPlace::kTopCentre:
      QPRINTC(video_, I16(top_row), w.Left, I16(right_border), text, w.Attr);
      break;
    case CaptionPlace::kTopRight:
      QPRINT(video_, I16(top_row), I16(from_right), text, w.Attr);
      break;
    case CaptionPlace::kBottomLeft:
      QPRINT(video_, I16(bottom_row), I16(from_left), text, w.Attr);
      break;
    case CaptionPlace::kBottomCentre:
      QPRINTC(video_, I16(bottom_row), w.Left, I16(right_border), text, w.Attr);
      break;
    case CaptionPlace::kBottomRight:
      QPRINT(video_, I16(bottom_row), I16(from_right), text, w.Attr);
      break;
    default:
      break;
  }
  QPRINT(video_, I16(bottom_row), I16(from_left), kProductLabel, w.Attr);
  captions_[static_cast<size_t>(depth_)] = text;
}

void WindowStack::CenterLine(int16_t row, std::string_view text) {
  const WindowRecord& w = Current();
  // The span ends one column past the right border, so lines sit half a cell right of a
  // centred caption.
  QPRINTC(video_, I16(w.Top + row), w.Left, I16(w.Left + w.Width), text, w.Attr);
  if (row >= 0 && row < pc::kScreenRows) texts_[static_cast<size_t>(depth_)][row] = text;
}

void OpenInformationWindow(WindowStack& windows, int16_t top, int16_t left, int16_t height,
                           int16_t width, std::string_view caption) {
  static_assert(kInformationLook.Attr == 16 * 3 + 15, "bright white on cyan");
  windows.OpenWindow(top, left, height, width, kInformationLook);
  windows.WindowCaption(CaptionPlace::kTopLeft, caption);
}

}  // namespace window
