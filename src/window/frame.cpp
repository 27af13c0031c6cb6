// A framed box is nine primitive calls: four one-character corners, four one-cell-thick edges and
// the blank interior; an unknown style gives a plain blank rectangle.
#include <array>

#include "window/window.h"

namespace window {
namespace {

constexpr char kBlank = ' ';

// The eight border characters of a style, in code page 437.
struct BorderStyle {
  char top_left, top, top_right, left, right, bottom_left, bottom, bottom_right;
};

constexpr std::array<BorderStyle, 5> kBorderStyles{{
    {'\xDA', '\xC4', '\xBF', '\xB3', '\xB3', '\xC0', '\xC4', '\xD9'},  // single line
    {'\xC9', '\xCD', '\xBB', '\xBA', '\xBA', '\xC8', '\xCD', '\xBC'},  // double line
    {'\xD6', '\xC4', '\xB7', '\xBA', '\xBA', '\xD3', '\xC4', '\xBD'},  // single across, double down
    {'\xD5', '\xCD', '\xB8', '\xB3', '\xB3', '\xD4', '\xCD', '\xBE'},  // double across, single down
    {'\x11', '\xCD', '\xBB', '\xBA', '\xBA', '\xC8', '\xCD', '\xBC'},  // double, marked corner
}};

void Corner(pc::VideoAdapter& video, int row, int column, const char& glyph, int16_t attr) {
  QPRINT(video, I16(row), I16(column), std::string_view(&glyph, 1), attr);
}

void DrawBorder(pc::VideoAdapter& video, int top, int left, int height, int width,
                const BorderStyle& style, int16_t attr) {
  const int bottom = top + height - 1;
  const int right = left + width - 1;
  const auto inner_rows = I16(height - 2);
  const auto inner_columns = I16(width - 2);
  Corner(video, top, left, style.top_left, attr);
  QFILL(video, I16(top), I16(left + 1), 1, inner_columns, static_cast<uint8_t>(style.top), attr);
  Corner(video, top, right, style.top_right, attr);
  QFILL(video, I16(top + 1), I16(left), inner_rows, 1, static_cast<uint8_t>(style.left), attr);
  QFILL(video, I16(top + 1), I16(right), inner_rows, 1, static_cast<uint8_t>(style.right), attr);
  Corner(video, bottom, left, style.bottom_left, attr);
  QFILL(video, I16(bottom), I16(left + 1), 1, inner_columns, static_cast<uint8_t>(style.bottom),
        attr);
  Corner(video, bottom, right, style.bottom_right, attr);
  QFILL(video, I16(top + 1), I16(left + 1), inner_rows, inner_columns, kBlank, attr);
}

}  // namespace

void DrawFrame(pc::VideoAdapter& video, int16_t top, int16_t left, int16_t height, int16_t width,
               int16_t attr, FrameKind frame) {
  if (height <= 2 || width <= 2) return;
  const auto style = static_cast<int16_t>(frame);
  if (style >= 1 && style <= static_cast<int16_t>(kBorderStyles.size())) {
    DrawBorder(video, top, left, height, width, kBorderStyles[static_cast<size_t>(style - 1)],
               attr);
  } else {
    QFILL(video, top, left, height, width, kBlank, attr);
  }
}

}  // namespace window
