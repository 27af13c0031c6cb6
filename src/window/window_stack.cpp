// Each window saves the screen it will cover (shadow included) into one preallocated buffer,
// grows from its centre and casts its shadow; closing copies the saved cells back, newest first.
#include <algorithm>

#include "pc/run_time_error.h"
#include "window/window.h"

namespace window {
namespace {

constexpr std::string_view kNothingToClose = "NO WINDOW TO REMOVE";
constexpr int16_t kShadowCharacter = ' ';
constexpr int16_t kShadowAttr = 0;
constexpr int kMaxGrowthStep = 4;
// Opening level d writes the save offset of level d + 1, so the top level can never be opened.
constexpr int kMaxOpenWindows = WindowStack::kLevels - 2;

// A shadow widens the saved area by two columns on its side and one row below.
Rectangle SavedRectangle(const WindowRecord& window) {
  switch (window.Shadow) {
    case ShadowSide::kLeft:
      return {window.Top, I16(window.Left - 2), I16(window.Height + 1), I16(window.Width + 2)};
    case ShadowSide::kRight:
      return {window.Top, window.Left, I16(window.Height + 1), I16(window.Width + 2)};
    default:
      return {window.Top, window.Left, window.Height, window.Width};
  }
}

// A rectangle without rows or columns holds no cells, whatever the sign of the other side.
int CellCount(const Rectangle& area) {
  if (area.Height <= 0 || area.Width <= 0) return 0;
  return area.Height * area.Width;
}

void FillShadow(pc::VideoAdapter& video, int row, int column, int rows, int columns) {
  QFILL(video, I16(row), I16(column), I16(rows), I16(columns), kShadowCharacter, kShadowAttr);
}

void DrawShadow(pc::VideoAdapter& video, const WindowRecord& w) {
  if (w.Shadow == ShadowSide::kLeft) {
    FillShadow(video, w.Top + 1, w.Left - 2, w.Height - 1, 2);
    FillShadow(video, w.Top + w.Height, w.Left - 2, 1, w.Width);
  } else if (w.Shadow == ShadowSide::kRight) {
    FillShadow(video, w.Top + 1, w.Left + w.Width, w.Height - 1, 2);
    FillShadow(video, w.Top + w.Height, w.Left + 2, 1, w.Width);
  }
}

void DrawFrameOf(pc::VideoAdapter& video, const Rectangle& frame, const WindowRecord& window) {
  DrawFrame(video, frame.Top, frame.Left, frame.Height, frame.Width, window.Attr,
            window.FrameStyle);
}

}  // namespace

// The step divides the width by the height, so a window without rows skips straight to its
// own frame instead of growing.
GrowthAnimation::GrowthAnimation(const Rectangle& window)
    : window_(window),
      step_(window.Height >= 1 ? std::min(window.Width / window.Height + 1, kMaxGrowthStep) : 0),
      r1_(window.Top + window.Height / 2),
      r2_(window.Top + window.Height - window.Height / 2),
      c1_(window.Left + window.Width / 2),
      c2_(window.Left + window.Width - window.Width / 2),
      done_(false) {}

bool GrowthAnimation::Next(Rectangle& frame) {
  if (done_) return false;
  if (window_.Height < 1) {
    frame = window_;
    done_ = true;
    return true;
  }
  const int top = window_.Top;
  const int bottom = window_.Top + window_.Height;
  const int left = window_.Left;
  const int right = window_.Left + window_.Width;
  if (top < r1_) --r1_;
  if (bottom > r2_) ++r2_;
  if (left < c1_) c1_ -= step_;
  if (left > c1_) c1_ = left;
  if (right > c2_) c2_ += step_;
  if (right < c2_) c2_ = right;
  frame = {I16(r1_), I16(c1_), I16(r2_ - r1_), I16(c2_ - c1_)};
  done_ = c1_ == left && c2_ == right && r1_ == top && r2_ == bottom;
  return true;
}

WindowStack::WindowStack(pc::VideoAdapter& video, console::Console& console)
    : video_(video), console_(console) {}

const WindowRecord& WindowStack::Current() const {
  return records_[static_cast<size_t>(depth_)];
}

int16_t WindowStack::SaveOffset(int level) const {
  if (level < 0 || level >= kLevels) throw pc::RunTimeError(pc::kSubscriptOutOfRange);
  return save_offsets_[static_cast<size_t>(level)];
}

void WindowStack::OpenWindow(int16_t top, int16_t left, int16_t height, int16_t width,
                             const WindowLook& look) {
  const WindowRecord window{top, left, height, width, look.Attr, look.FrameStyle, look.Shadow};
  const Rectangle saved = SavedRectangle(window);
  const int cells = CellCount(saved);
  // Past these limits the tables would be overrun: that ends the program as an array overrun.
  if (depth_ >= kMaxOpenWindows) throw pc::RunTimeError(pc::kSubscriptOutOfRange);
  const auto level = static_cast<size_t>(depth_ + 1);
  const int offset = save_offsets_[level];
  if (offset + cells > kSaveBufferCells) throw pc::RunTimeError(pc::kSubscriptOutOfRange);

  depth_ = I16(level);
  save_offsets_[level + 1] = I16(offset + 2 * cells + 1);
  records_[level] = window;
  captions_[level] = {};
  texts_[level] = {};
  QSAVE(video_, saved.Top, saved.Left, saved.Height, saved.Width,
        std::span<uint16_t>(save_buffer_).subspan(static_cast<size_t>(offset)));
  DrawWindow(window, look.Explode == WindowGrowth::kFromCentre);
  DrawShadow(video_, window);
}

void WindowStack::WaitForAnyKey() {
  const auto level = static_cast<size_t>(depth_);
  WindowTexts lines{};
  size_t count = 0;
  for (const std::string_view text : texts_[level])
    if (!text.empty()) lines[count++] = text;
  console_.Pc().narrator.Tell(
      {pc::Wait::kAnyKey, captions_[level], std::span(lines.data(), count), 0, 0});
  console_.WaitForAnyKey();
}

void WindowStack::DrawWindow(const WindowRecord& window, bool grow) {
  const Rectangle own{window.Top, window.Left, window.Height, window.Width};
  if (!grow) {
    DrawFrameOf(video_, own, window);
    return;
  }
  GrowthAnimation growth(own);
  Rectangle frame;
  while (growth.Next(frame)) DrawFrameOf(video_, frame, window);
}

void WindowStack::CloseWindow() {
  if (depth_ == 0) {
    console_.WriteLine(kNothingToClose);
    return;
  }
  const auto level = static_cast<size_t>(depth_);
  const Rectangle saved = SavedRectangle(records_[level]);
  QREST(video_, saved.Top, saved.Left, saved.Height, saved.Width,
        std::span<const uint16_t>(save_buffer_).subspan(static_cast<size_t>(save_offsets_[level])));
  --depth_;
}

}  // namespace window
