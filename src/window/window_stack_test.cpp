/*
 * Checks how windows grow, cast shadows, save the screen beneath them and give it back on closing.
 * The growth tests need no screen: they collect the frames as plain rectangles and compare them
 * with worked lists. The stack tests open and close windows on a test machine, then compare the
 * page, the save offsets and the depth. The pacing tests reuse that fixture but read the display's
 * recorded frames, whose number must follow the cells read and written. Many expected offsets rest
 * on one rule of OpenWindow: each window reserves twice its saved cells plus one.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "pc/run_time_error.h"
#include "support/screen_picture.h"
#include "support/test_machine.h"
#include "window/window.h"

namespace window {
namespace {

using testing_support::AttributePicture;
using testing_support::FilledPicture;
using testing_support::FillWithDots;
using testing_support::PageBytes;
using testing_support::ReplaceRows;
using testing_support::RowText;
using testing_support::ScreenText;

// 16 x 3 + 15, which differs from the backdrop's 0x07 and the shadow's 0, so a cell's attribute
// alone tells which of the three it belongs to.
constexpr int16_t kWindowAttr = 0x3F;

// Runs the animation until Next returns false, so the list ends with the window's own frame. The
// pacing test also uses it to work out how many cells a growing window draws.
std::vector<Rectangle> GrowthFrames(Rectangle window) {
  std::vector<Rectangle> frames;
  GrowthAnimation growth(window);
  Rectangle frame;
  while (growth.Next(frame)) frames.push_back(frame);
  return frames;
}

// Cells that drawing one frame costs. A frame of two or fewer rows or columns has no inside, so it
// draws nothing and counts as 0.
int FrameCells(const Rectangle& frame) {
  return frame.Height <= 2 || frame.Width <= 2 ? 0 : frame.Height * frame.Width;
}

// The step is 40 / 10 + 1 = 5, cut to 4 columns a side. Both edges start at row 10 and column 30,
// so the fifth step brings the top to 5 and the left to 10 together.
TEST(GrowthAnimation, WorkedExampleGrowsInFiveFramesEndingWithTheWindow) {
  EXPECT_EQ(GrowthFrames({5, 10, 10, 40}),
            (std::vector<Rectangle>{
                {9, 26, 2, 8}, {8, 22, 4, 16}, {7, 18, 6, 24}, {6, 14, 8, 32}, {5, 10, 10, 40}}));
}

// Rows start from 8 and 9 and reach 2 and 15 in the sixth step, while columns still grow from 39.
// Nine steps of 4 would put the left edge at 39 - 36 = 3 and the right at 75, so they are pulled
// back to 4 and 74.
TEST(GrowthAnimation, WideWindowReachesFullHeightFirstAndIsClampedInTheNinthStep) {
  EXPECT_EQ(GrowthFrames({2, 4, 13, 70}), (std::vector<Rectangle>{{7, 35, 3, 8},
                                                                  {6, 31, 5, 16},
                                                                  {5, 27, 7, 24},
                                                                  {4, 23, 9, 32},
                                                                  {3, 19, 11, 40},
                                                                  {2, 15, 13, 48},
                                                                  {2, 11, 13, 56},
                                                                  {2, 7, 13, 64},
                                                                  {2, 4, 13, 70}}));
}

TEST(GrowthAnimation, TallNarrowWindowGrowsOneColumnASideAndReachesItsWidthFirst) {
  // Step = 5 / 9 + 1 = 1 column a side; the width is reached before the height.
  EXPECT_EQ(GrowthFrames({3, 10, 9, 5}),
            (std::vector<Rectangle>{{6, 11, 3, 3}, {5, 10, 5, 5}, {4, 10, 7, 5}, {3, 10, 9, 5}}));
}

// Both heights are below 1, so the constructor sets the step to 0 without dividing, and Next hands
// back the window unchanged once.
TEST(GrowthAnimation, WindowWithoutRowsGivesItsOwnFrameOnceInsteadOfDividingByZero) {
  EXPECT_EQ(GrowthFrames({5, 10, 0, 40}), (std::vector<Rectangle>{{5, 10, 0, 40}}));
  EXPECT_EQ(GrowthFrames({5, 10, -6, 40}), (std::vector<Rectangle>{{5, 10, -6, 40}}));
}

class WindowStackTest : public ::testing::Test {
 protected:
  // Draws the page as one letter per cell by attribute. It tells shadow from window interior,
  // which look alike as text because both are blanks.
  std::string Attributes() const {
    return AttributePicture(video_, {{0x07, '.'}, {kWindowAttr, 'w'}, {0x00, 's'}});
  }

  // Must stay the first member: the references below bind to parts of it, and members are
  // initialised in the order they are declared.
  testing_support::TestMachine machine_;
  pc::VideoAdapter& video_ = machine_.pc.video;
  console::Console& console_ = machine_.console;
  WindowStack& windows_ = machine_.windows;
};

// The side strip covers rows 4 to 6 in columns 15 and 16, and the bottom strip covers row 7 in
// columns 7 to 16. The backdrop therefore stays visible at the right end of row 3 and in columns 5
// and 6 of row 7.
TEST_F(WindowStackTest, RightShadowBlanksItsStripAndRowButNotTheCornersOutsideTheWindow) {
  FillWithDots(video_);
  windows_.OpenWindow(3, 5, 4, 10,
                      {kWindowAttr, window::FrameKind::kSingle, window::ShadowSide::kRight,
                       window::WindowGrowth::kFromCentre});
  const std::string dots(80, '.');
  EXPECT_SCREEN(ReplaceRows(FilledPicture('.'), 3,
                            {
                                "....┌────────┐" + dots.substr(14),
                                "....│        │  " + dots.substr(16),
                                "....│        │  " + dots.substr(16),
                                "....└────────┘  " + dots.substr(16),
                                "......          " + dots.substr(16),
                            }),
                ScreenText(video_));
  EXPECT_SCREEN(ReplaceRows(FilledPicture('.'), 3,
                            {
                                "....wwwwwwwwww" + dots.substr(14),
                                "....wwwwwwwwwwss" + dots.substr(16),
                                "....wwwwwwwwwwss" + dots.substr(16),
                                "....wwwwwwwwwwss" + dots.substr(16),
                                "......ssssssssss" + dots.substr(16),
                            }),
                Attributes());
}

TEST_F(WindowStackTest, LeftShadowSavesAndRestoresFromTwoColumnsLeftToOneRowBelow) {
  FillWithDots(video_);
  // Left 3 puts the shadow in columns 1 and 2; the saved area is rows 4 to 10, columns 1 to 22.
  windows_.OpenWindow(4, 3, 6, 20,
                      {kWindowAttr, window::FrameKind::kSingleAcrossDoubleDown,
                       window::ShadowSide::kLeft, window::WindowGrowth::kFromCentre});
  EXPECT_EQ(RowText(video_, 5, 1, 3), "  ║");
  EXPECT_EQ(RowText(video_, 4, 1, 3), "..╓");  // the corner left of the top border is kept
  // The bottom strip is as wide as the window, 20 cells from column 1, so columns 21 and 22 are
  // saved but not painted.
  EXPECT_EQ(RowText(video_, 10, 1, 23), std::string(20, ' ') + "...");
  // Overwriting the corners shows that closing restores the whole saved rectangle, including cells
  // such as (4, 1) and (10, 22) that neither the window nor its shadow painted.
  for (const auto& [row, column] : {std::pair{4, 1}, {10, 22}, {4, 22}, {10, 1}}) {
    video_.SetCell(row, column, '*', 0x4E);  // corners of the saved area
  }
  video_.SetCell(3, 1, '*', 0x4E);  // and cells just outside it
  video_.SetCell(11, 22, '*', 0x4E);
  video_.SetCell(4, 23, '*', 0x4E);
  windows_.CloseWindow();
  // Column 22 is the last one restored; the mark in column 23 survives.
  EXPECT_EQ(RowText(video_, 4, 1, 23), std::string(22, '.') + "*");
  EXPECT_EQ(RowText(video_, 10, 1, 22), std::string(22, '.'));
  EXPECT_EQ(video_.CharAt(3, 1), '*');
  EXPECT_EQ(video_.CharAt(11, 22), '*');
}

TEST_F(WindowStackTest, ThreeWindowsClosedInReverseGiveBackEachScreenExactly) {
  FillWithDots(video_);
  QPRINT(video_, 8, 12, "under every window", 0x4E);
  // before[d] holds the page as it stood with d windows open. The third window needs no entry,
  // since nothing returns to that state.
  std::vector<std::vector<uint8_t>> before;
  before.push_back(PageBytes(video_));
  windows_.OpenWindow(3, 5, 10, 30,
                      {kWindowAttr, window::FrameKind::kSingleAcrossDoubleDown,
                       window::ShadowSide::kLeft, window::WindowGrowth::kFromCentre});
  before.push_back(PageBytes(video_));
  // Overlaps the first window, so its saved image contains part of that window. Closing in any
  // order but newest first would put stale cells back.
  windows_.OpenWindow(6, 20, 8, 40,
                      {0x1E, window::FrameKind::kDouble, window::ShadowSide::kRight,
                       window::WindowGrowth::kFromCentre});
  before.push_back(PageBytes(video_));
  windows_.OpenWindow(
      10, 10, 12, 50,
      {0x70, window::FrameKind::kBlank, window::ShadowSide::kNone, window::WindowGrowth::kAtOnce});
  EXPECT_EQ(windows_.WindowDepth(), 3);
  for (int depth = 2; depth >= 0; --depth) {
    windows_.CloseWindow();
    EXPECT_EQ(windows_.WindowDepth(), depth);
    EXPECT_EQ(PageBytes(video_), before[static_cast<size_t>(depth)])
        << "after closing to " << depth;
  }
}

// Each window saves 13 + 1 rows by 70 + 2 columns, 1,008 cells, and so reserves 2,017. The fourth
// image ends before index 7,059 and fits the buffer.
TEST_F(WindowStackTest, FourWorkWindowsLieOneAfterAnotherInTheSaveBuffer) {
  for (int16_t i = 0; i < 4; ++i) {
    windows_.OpenWindow(static_cast<int16_t>(3 + i), static_cast<int16_t>(5 + i), 13, 70,
                        {kWindowAttr, window::FrameKind::kSingleAcrossDoubleDown,
                         window::ShadowSide::kLeft, window::WindowGrowth::kFromCentre});
  }
  EXPECT_EQ(windows_.SaveOffset(1), 0);
  EXPECT_EQ(windows_.SaveOffset(2), 2017);
  EXPECT_EQ(windows_.SaveOffset(3), 4034);
  EXPECT_EQ(windows_.SaveOffset(4), 6051);
  // Opening level 4 already records where level 5 would start. The value lies past the buffer,
  // which does no harm until a fifth window is opened, when OpenWindow refuses it.
  EXPECT_EQ(windows_.SaveOffset(5), 8068);
  const WindowRecord& top = windows_.Current();
  EXPECT_EQ(top.Top, 6);
  EXPECT_EQ(top.Left, 8);
  EXPECT_EQ(top.Height, 13);
  EXPECT_EQ(top.Width, 70);
  EXPECT_EQ(top.Attr, kWindowAttr);
  EXPECT_EQ(top.FrameStyle, window::FrameKind::kSingleAcrossDoubleDown);
  EXPECT_EQ(top.Shadow, window::ShadowSide::kLeft);
}

TEST_F(WindowStackTest, RightShadowReservesTwiceItsCellsPlusOne) {
  windows_.OpenWindow(5, 20, 9, 35,
                      {kWindowAttr, window::FrameKind::kDouble, window::ShadowSide::kRight,
                       window::WindowGrowth::kFromCentre});
  EXPECT_EQ(windows_.SaveOffset(2), 741);  // 2 x 10 x 37 + 1
}

TEST_F(WindowStackTest, ClosingWithNoWindowOpenSaysSoThroughTheConsole) {
  console_.SetColor(14, 1);
  console_.PlaceCursor(7, 3, false);
  windows_.CloseWindow();
  EXPECT_EQ(RowText(video_, 7, 1, 22), "  NO WINDOW TO REMOVE ");
  // 16 x 1 + 14: the message takes the console's current colours, not a window's.
  EXPECT_EQ(video_.AttrAt(7, 3), 0x1E);
  EXPECT_EQ(console_.CursorRow(), 8);
  EXPECT_EQ(console_.CursorColumn(), 1);
  EXPECT_EQ(windows_.WindowDepth(), 0);
  EXPECT_EQ(video_.PortReads(), 0u);  // the message does not go through the video primitives

  // The refused close must leave the depth at 0, so the next window still takes level 1 and offset
  // 0. Its 25 cells put the following offset at 2 x 25 + 1 = 51.
  windows_.OpenWindow(2, 2, 5, 5,
                      {kWindowAttr, window::FrameKind::kSingleAcrossDoubleDown,
                       window::ShadowSide::kNone, window::WindowGrowth::kFromCentre});
  EXPECT_EQ(windows_.WindowDepth(), 1);
  EXPECT_EQ(windows_.SaveOffset(1), 0);
  EXPECT_EQ(windows_.SaveOffset(2), 51);
}

// Each 3 by 3 window reserves only 19 cells, 551 for 29 windows, so the level limit is reached
// long before the buffer's. Level 30 would have to write the offset of level 31, one past the
// table.
TEST_F(WindowStackTest, AThirtiethWindowEndsTheProgramWithASubscriptError) {
  for (int i = 0; i < 29; ++i)
    windows_.OpenWindow(1, 1, 3, 3,
                        {kWindowAttr, window::FrameKind::kSingle, window::ShadowSide::kNone,
                         window::WindowGrowth::kAtOnce});
  EXPECT_EQ(windows_.WindowDepth(), 29);
  try {
    windows_.OpenWindow(1, 1, 3, 3,
                        {kWindowAttr, window::FrameKind::kSingle, window::ShadowSide::kNone,
                         window::WindowGrowth::kAtOnce});
    FAIL() << "a 30th window opened";
  } catch (const pc::RunTimeError& error) {
    EXPECT_EQ(error.Number(), pc::kSubscriptOutOfRange);
  }
  // The limit is checked before the depth or any record changes, so the 29 open windows can still
  // be closed.
  EXPECT_EQ(windows_.WindowDepth(), 29);
  for (int i = 0; i < 29; ++i) windows_.CloseWindow();
  EXPECT_EQ(windows_.WindowDepth(), 0);
}

TEST_F(WindowStackTest, AWindowWhoseImageWouldRunPastTheSaveBufferEndsTheProgram) {
  // Two full screens reserve 2 x 4,001 cells; the third image would start past index 8000.
  windows_.OpenWindow(1, 1, 25, 80,
                      {kWindowAttr, window::FrameKind::kSingleAcrossDoubleDown,
                       window::ShadowSide::kNone, window::WindowGrowth::kAtOnce});
  windows_.OpenWindow(1, 1, 25, 80,
                      {kWindowAttr, window::FrameKind::kSingleAcrossDoubleDown,
                       window::ShadowSide::kNone, window::WindowGrowth::kAtOnce});
  EXPECT_EQ(windows_.SaveOffset(3), 8002);
  // Unchanged port reads after the error show that the window was refused before a primitive
  // touched the screen.
  const uint64_t reads = video_.PortReads();
  try {
    windows_.OpenWindow(1, 1, 3, 3,
                        {kWindowAttr, window::FrameKind::kSingleAcrossDoubleDown,
                         window::ShadowSide::kNone, window::WindowGrowth::kAtOnce});
    FAIL() << "the save buffer overran";
  } catch (const pc::RunTimeError& error) {
    EXPECT_EQ(error.Number(), pc::kSubscriptOutOfRange);
  }
  EXPECT_EQ(video_.PortReads(), reads);
  EXPECT_EQ(windows_.WindowDepth(), 2);
}

// The limit compares the offset plus the cell count: 4,001 + 4,000 = 8,001 equals the buffer's
// size and passes, while one more cell would be refused.
TEST_F(WindowStackTest, AnImageEndingExactlyAtTheLastIndexStillFits) {
  windows_.OpenWindow(
      1, 1, 25, 80,
      {kWindowAttr, window::FrameKind::kSingleAcrossDoubleDown, window::ShadowSide::kNone,
       window::WindowGrowth::kAtOnce});  // the next image starts at 4,001
  // 50 rows by 80 columns from 4,001 end at index 8,000, the last cell of the buffer.
  windows_.OpenWindow(1, 1, 50, 80,
                      {kWindowAttr, window::FrameKind::kBlank, window::ShadowSide::kNone,
                       window::WindowGrowth::kAtOnce});
  EXPECT_EQ(windows_.WindowDepth(), 2);
  windows_.CloseWindow();
  windows_.CloseWindow();
  EXPECT_EQ(windows_.WindowDepth(), 0);
}

// Both windows count as 0 cells and reserve one each. Multiplying -4 by 40 instead would make the
// next offset negative.
TEST_F(WindowStackTest, ZeroOrNegativeHeightWithExplodeDrawsOnceAndDoesNotDivideByZero) {
  FillWithDots(video_);
  const std::vector<uint8_t> before = PageBytes(video_);
  windows_.OpenWindow(5, 10, 0, 40,
                      {kWindowAttr, window::FrameKind::kSingleAcrossDoubleDown,
                       window::ShadowSide::kNone, window::WindowGrowth::kFromCentre});
  windows_.OpenWindow(5, 10, -4, 40,
                      {kWindowAttr, window::FrameKind::kSingleAcrossDoubleDown,
                       window::ShadowSide::kNone, window::WindowGrowth::kFromCentre});
  EXPECT_EQ(PageBytes(video_), before);  // too small for a frame
  windows_.CloseWindow();
  windows_.CloseWindow();
  EXPECT_EQ(PageBytes(video_), before);
}

// The frames handed to the display while a window opens: the beam allows one cell per visible
// scan line, so the count follows the cells drawn, about 200 to a colour frame.
class WindowPacingTest : public WindowStackTest {
 protected:
  const std::vector<testing_support::RecordingDisplay::Frame>& Frames() const {
    return machine_.display.Frames();
  }

  // Draws the backdrop first and then forgets the frames it produced, so that only those of the
  // opening are counted. An explode of 1 grows the window from its centre; 0 draws it at once.
  void OpenOverBackdrop(int16_t explode) {
    QFILL(video_, 1, 1, 25, 80, '.', 0x07);
    machine_.display.Forget();
    windows_.OpenWindow(2, 4, 18, 74,
                        {kWindowAttr, window::FrameKind::kSingleAcrossDoubleDown,
                         window::ShadowSide::kLeft, static_cast<window::WindowGrowth>(explode)});
  }

  static uint8_t AttrIn(const testing_support::RecordingDisplay::Frame& frame, int row,
                        int column) {
    // Each cell takes two bytes, the attribute second, and rows and columns count from 1. Row 2,
    // column 4 is byte (80 + 3) x 2 + 1 = 167.
    return frame.cells[static_cast<size_t>(((row - 1) * 80 + column - 1) * 2 + 1)];
  }

  // The 18 by 74 window plus a shadow row and two shadow columns. Saving counts towards the pacing
  // because reading a cell is paced like writing one.
  static constexpr int kSavedCells = 19 * 76;
  // The side strip, 17 rows of 2, and the bottom strip of 74.
  static constexpr int kShadowCells = 17 * 2 + 74;
};

TEST_F(WindowPacingTest, AGrowingWindowReachesTheDisplayAsManyFrames) {
  OpenOverBackdrop(1);
  // Saving and shadow take 1,552 cells and the growing frames 5,876, so about 7,428 / 200 = 37
  // display frames are expected.
  int cells = kSavedCells + kShadowCells;
  for (const Rectangle& frame : GrowthFrames({2, 4, 18, 74})) cells += FrameCells(frame);
  EXPECT_NEAR(static_cast<double>(Frames().size()), cells / 200.0, 1.0);

  // The growing box is seen at several widths on its middle row before its corner is drawn.
  std::set<int> widths_seen;
  for (const auto& frame : Frames()) {
    // Only the window's own frame, the last, covers this corner: the one before it starts at
    // column 5. Stopping here keeps the final width out of the set.
    if (AttrIn(frame, 2, 4) == kWindowAttr) break;
    int width = 0;
    for (int column = 1; column <= 80; ++column) width += AttrIn(frame, 11, column) == kWindowAttr;
    if (width > 0) widths_seen.insert(width);
  }
  EXPECT_GE(widths_seen.size(), 4u);
}

TEST_F(WindowPacingTest, WithoutExplodeTheFrameIsDrawnOnce) {
  OpenOverBackdrop(0);
  // 1,444 + 1,332 + 108 = 2,884 cells, about 14 display frames against some 37 when growing.
  const int cells = kSavedCells + 18 * 74 + kShadowCells;
  EXPECT_NEAR(static_cast<double>(Frames().size()), cells / 200.0, 1.0);
  for (const auto& frame : Frames()) {
    // Drawn top-left first: the corner shows before anything of the interior does.
    if (AttrIn(frame, 11, 40) == kWindowAttr) {
      // A growing window would colour the middle first and fail here.
      EXPECT_EQ(AttrIn(frame, 2, 4), kWindowAttr);
    }
  }
}

}  // namespace
}  // namespace window
