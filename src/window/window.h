// The text-screen window library: six retrace-synchronised video primitives, framed boxes, the
// stack of saved screen rectangles that lets pop-up windows open and close, and the caption and
// text-line operations on the current window.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.h"
#include "pc/int16.h"
#include "pc/video_adapter.h"

namespace window {

using pc::I16;

// 16 x background + foreground, plus 112 for a foreground above 15 (blinking).
int16_t ColorAttr(int16_t foreground, int16_t background);

// The six video primitives write straight into video memory, one cell per retrace.
// QPRINT: writes text in one attribute from (row, column) onwards.
void QPRINT(pc::VideoAdapter& video, int16_t row, int16_t column, std::string_view text,
            int16_t attr);
// QPRINTC: writes text centred between columns left and right of a row.
void QPRINTC(pc::VideoAdapter& video, int16_t row, int16_t left, int16_t right,
             std::string_view text, int16_t attr);
// QFILL: fills a rectangle with one character in one attribute.
void QFILL(pc::VideoAdapter& video, int16_t row, int16_t column, int16_t rows, int16_t columns,
           int16_t character, int16_t attr);
// QATTR: sets the attribute of a rectangle's cells, leaving their characters.
void QATTR(pc::VideoAdapter& video, int16_t row, int16_t column, int16_t rows, int16_t columns,
           int16_t attr);
// QSAVE: copies a rectangle's cells into the buffer, row by row. A rectangle of more cells
// than the buffer holds ends the program with error 9 (subscript out of range) before any cell
// is touched.
void QSAVE(pc::VideoAdapter& video, int16_t row, int16_t column, int16_t rows, int16_t columns,
           std::span<uint16_t> buffer);
// QREST: writes cells saved by QSAVE back into the same rectangle.
void QREST(pc::VideoAdapter& video, int16_t row, int16_t column, int16_t rows, int16_t columns,
           std::span<const uint16_t> buffer);

// The border of a frame. A value outside these gives a plain blank rectangle.
enum class FrameKind : int16_t {
  kBlank = 0,
  kSingle = 1,
  kDouble = 2,
  kSingleAcrossDoubleDown = 3,
  kDoubleAcrossSingleDown = 4,
  kDoubleMarkedCorner = 5,
};

// Which side of a window its shadow falls on; it always falls below too.
enum class ShadowSide : int16_t { kNone = 0, kLeft = 1, kRight = 2 };

// Whether a window appears at once or is seen growing from its centre.
enum class WindowGrowth : int16_t { kAtOnce = 0, kFromCentre = 1 };

// Where a caption goes in the current window's border.
enum class CaptionPlace : int16_t {
  kTopLeft = 1,
  kTopCentre = 2,
  kTopRight = 3,
  kBottomLeft = 4,
  kBottomCentre = 5,
  kBottomRight = 6,
};

// How a window looks: its attribute, border, shadow and opening.
// NOLINTBEGIN(readability-identifier-naming): the design's own names
struct WindowLook {
  int16_t Attr = 0;
  FrameKind FrameStyle = FrameKind::kBlank;
  ShadowSide Shadow = ShadowSide::kNone;
  WindowGrowth Explode = WindowGrowth::kAtOnce;
};
// NOLINTEND(readability-identifier-naming)

// A box of the given border whose inside is blank; a box without an inside draws nothing.
void DrawFrame(pc::VideoAdapter& video, int16_t top, int16_t left, int16_t height, int16_t width,
               int16_t attr, FrameKind frame);

// A rectangle of the screen: top row, left column, and a size that counts both border lines.
// NOLINTBEGIN(readability-identifier-naming): the design's own names
struct Rectangle {
  int16_t Top = 0;
  int16_t Left = 0;
  int16_t Height = 0;
  int16_t Width = 0;

  bool operator==(const Rectangle&) const = default;
};
// NOLINTEND(readability-identifier-naming)

// The frames of a window growing from its centre, its own frame last: rows grow by one line at
// each end per step, columns by up to four on each side. A window without rows cannot grow and
// gives its own frame only.
class GrowthAnimation {
 public:
  explicit GrowthAnimation(const Rectangle& window);
  // The next frame to draw; false once the window's own frame has been given.
  bool Next(Rectangle& frame);

 private:
  Rectangle window_;
  int step_;
  int r1_, r2_, c1_, c2_;
  bool done_;
};

// NOLINTBEGIN(readability-identifier-naming): the design's own names
struct WindowRecord {
  int16_t Top = 0;
  int16_t Left = 0;
  int16_t Height = 0;
  int16_t Width = 0;
  int16_t Attr = 0;
  FrameKind FrameStyle = FrameKind::kBlank;
  ShadowSide Shadow = ShadowSide::kNone;
};
// NOLINTEND(readability-identifier-naming)

class WindowStack {
 public:
  static constexpr int kLevels = 31;
  static constexpr int kSaveBufferCells = 8001;

  WindowStack(pc::VideoAdapter& video, console::Console& console);

  // A 30th window, or an image that would run past the save buffer, ends the program with
  // error 9 (subscript out of range), as an array overrun does.
  void OpenWindow(int16_t top, int16_t left, int16_t height, int16_t width, const WindowLook& look);
  void CloseWindow();

  // The record at level WindowDepth; meaningful while a window is open.
  const WindowRecord& Current() const;
  int16_t WindowDepth() const { return depth_; }
  int16_t SaveOffset(int level) const;

  // Each window remembers its caption and lines (as views: the texts must stay while it is
  // open, as the program's tables and records do), so that a wait can say what it shows.
  void WindowCaption(CaptionPlace place, std::string_view text);
  void CenterLine(int16_t row, std::string_view text);

  // Waits for any key, or a click or tap, on the current window, having told the narrator its
  // caption and lines.
  void WaitForAnyKey();

 private:
  // A window's rows from its top border, as far as the screen's.
  using WindowTexts = std::array<std::string_view, pc::kScreenRows>;

  void DrawWindow(const WindowRecord& window, bool grow);

  pc::VideoAdapter& video_;
  console::Console& console_;
  std::array<WindowRecord, kLevels> records_{};
  std::array<int16_t, kLevels> save_offsets_{};
  std::array<uint16_t, kSaveBufferCells> save_buffer_{};
  std::array<std::string_view, kLevels> captions_{};
  std::array<WindowTexts, kLevels> texts_{};
  int16_t depth_ = 0;
};

// The look of every window but the menus: bright white on cyan, single horizontal and double
// vertical lines, the shadow on the left, growing from its centre; the caption goes top left.
inline constexpr WindowLook kInformationLook{0x3F, FrameKind::kSingleAcrossDoubleDown,
                                             ShadowSide::kLeft, WindowGrowth::kFromCentre};

void OpenInformationWindow(WindowStack& windows, int16_t top, int16_t left, int16_t height,
                           int16_t width, std::string_view caption);

}  // namespace window
