/*
 * These tests draw captions and centred lines into windows on an emulated PC and read the screen
 * back as text. Most start from one window whose border columns are known, so each expected string
 * is a count of cells from the left corner. Two rules recur: the product label is written after
 * the caption on every WindowCaption call, and a centred line uses a span one column wider than a
 * centred caption.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/screen_picture.h"
#include "support/test_machine.h"
#include "window/window.h"

namespace window {
namespace {

using testing_support::Picture;
using testing_support::RowText;
using testing_support::ScreenText;

// A copy of the label in captions.cpp, which is local to that file, so the two must change
// together. It is 27 characters long: from column 12 it reaches column 38, leaving ten edge cells
// before the corner at 49.
constexpr std::string_view kLabel = " Quilx / Vitae Works Viewer";

// The line character takes more than one byte in UTF-8, so it cannot be repeated with the string
// constructor that takes a count and a char.
std::string Edge(int cells) {
  std::string edge;
  for (int i = 0; i < cells; ++i) edge += "─";
  return edge;
}

class CaptionTest : public ::testing::Test {
 protected:
  // Top 5, Left 10, Height 10, Width 40: rows 5 to 14, columns 10 to 49.
  void OpenPlainWindow(int16_t top = 5, int16_t left = 10, int16_t height = 10,
                       int16_t width = 40) {
    windows_.OpenWindow(top, left, height, width,
                        {0x3F, window::FrameKind::kSingleAcrossDoubleDown,
                         window::ShadowSide::kNone, window::WindowGrowth::kAtOnce});
  }

  // Declared before the two references because members are initialised in order and both refer
  // into it.
  testing_support::TestMachine machine_;
  pc::VideoAdapter& video_ = machine_.pc.video;
  WindowStack& windows_ = machine_.windows;
};

// The right caption starts at 10 + 40 - 10 - 2 = 38, which leaves 22 edge cells after "Left". The
// centred line has the span 10 to 50, so it starts at 60 / 2 - 6 = 24.
TEST_F(CaptionTest, CaptionsAndLinesStandOnTheirRowsWithTheLabelInTheBottomBorder) {
  OpenPlainWindow();
  windows_.WindowCaption(window::CaptionPlace::kTopLeft, "Left");
  windows_.WindowCaption(window::CaptionPlace::kTopRight, "0123456789");
  windows_.CenterLine(2, "centred line");
  windows_.CenterLine(8, "last");
  const std::string pad(9, ' ');
  EXPECT_SCREEN(Picture({"", "", "", "", pad + "╓─Left" + Edge(22) + "0123456789─╖",
                         pad + "║                                      ║",
                         pad + "║             centred line             ║",
                         pad + "║                                      ║",
                         pad + "║                                      ║",
                         pad + "║                                      ║",
                         pad + "║                                      ║",
                         pad + "║                                      ║",
                         pad + "║                 last                 ║",
                         pad + "╙─" + std::string(kLabel) + Edge(10) + "╜"}),
                ScreenText(video_));
}

TEST_F(CaptionTest, EachPositionPlacesTheCaptionAndTheLabelIsAlwaysWritten) {
  // Longer than the label, so that the label covers bottom captions only in part.
  const std::string cap = "CAPTION-30-CHARACTERS-LONG-...";
  // The caption's 30 characters start at column 12, 14 or 18 for left, centre and right. In the
  // bottom border the label then hides the first 27, 25 or 21 of them, hence the substr positions
  // below.
  const std::string label(kLabel);
  const std::string plain_top = "╓" + Edge(38) + "╖";
  const std::string plain_bottom = "╙─" + label + Edge(10) + "╜";
  struct Case {
    int16_t position;
    std::string top, bottom;  // columns 10 to 49 of rows 5 and 14
  };
  const Case cases[] = {
      {1, "╓─" + cap + Edge(7) + "╖", plain_bottom},
      {2, "╓" + Edge(3) + cap + Edge(5) + "╖", plain_bottom},
      {3, "╓" + Edge(7) + cap + "─╖", plain_bottom},
      {4, plain_top, "╙─" + label + cap.substr(27) + Edge(7) + "╜"},
      {5, plain_top, "╙─" + label + cap.substr(25) + Edge(5) + "╜"},
      {6, plain_top, "╙─" + label + cap.substr(21) + "─╜"},
      {0, plain_top, plain_bottom},
      {7, plain_top, plain_bottom},
  };
  for (const Case& c : cases) {
    // A caption does not erase an earlier one, so each case needs a border nobody has written on.
    testing_support::TestMachine fresh;
    fresh.windows.OpenWindow(5, 10, 10, 40,
                             {0x3F, window::FrameKind::kSingleAcrossDoubleDown,
                              window::ShadowSide::kNone, window::WindowGrowth::kAtOnce});
    // Positions 0 and 7 match no case of the switch; the caption is dropped but the label is still
    // written.
    fresh.windows.WindowCaption(static_cast<window::CaptionPlace>(c.position), cap);
    EXPECT_EQ(RowText(fresh.pc.video, 5, 10, 40), c.top) << "position " << c.position;
    EXPECT_EQ(RowText(fresh.pc.video, 14, 10, 40), c.bottom) << "position " << c.position;
  }
}

// The 14 characters would fill columns 12 to 25, all inside the label's 12 to 38.
TEST_F(CaptionTest, ShortBottomLeftCaptionIsHiddenByTheLabel) {
  OpenPlainWindow();
  windows_.WindowCaption(window::CaptionPlace::kBottomLeft, "hidden caption");
  EXPECT_EQ(RowText(video_, 14, 10, 40), "╙─" + std::string(kLabel) + Edge(10) + "╜");
}

TEST_F(CaptionTest, RightCaptionEndsTwoCellsLeftOfTheCorner) {
  OpenPlainWindow();
  windows_.WindowCaption(window::CaptionPlace::kTopRight, "0123456789");
  EXPECT_EQ(RowText(video_, 5, 37, 13), "─0123456789─╖");  // columns 38 to 47, edge 48, corner 49
  windows_.WindowCaption(window::CaptionPlace::kTopLeft, "abc");
  EXPECT_EQ(RowText(video_, 5, 10, 5), "╓─abc");  // from column 12, after corner and one edge
}

// With borders at 4 and 73, the line's middle is (4 + 74) / 2 = 39 and the caption's is (4 + 73) /
// 2 = 38 after rounding down. Less half of twenty characters, they start at columns 29 and 28.
TEST_F(CaptionTest, CenterLineSpanEndsOnePastTheBorderUnlikeACentredCaption) {
  OpenPlainWindow(2, 4, 13, 70);
  const std::string text = "twenty characters!!!";
  windows_.CenterLine(3, text);  // screen row 5
  windows_.WindowCaption(window::CaptionPlace::kTopCentre, text);
  EXPECT_EQ(RowText(video_, 5, 29, 20), text);
  EXPECT_EQ(video_.CharAt(5, 28), ' ');
  EXPECT_EQ(RowText(video_, 2, 28, 20), text);
  EXPECT_EQ(RowText(video_, 2, 27, 1), "─");
}

// No caption is written here, so the bottom border has no label and shows plain edge cells around
// the text. The empty line returns before anything is drawn.
TEST_F(CaptionTest, CenterLineWritesOnlyItsOwnCellsEvenOnTheBorders) {
  OpenPlainWindow();
  windows_.CenterLine(0, "top");
  windows_.CenterLine(9, "bottom");
  windows_.CenterLine(4, "");
  EXPECT_EQ(RowText(video_, 5, 27, 7), "──top──");       // columns 29 to 31
  EXPECT_EQ(RowText(video_, 14, 25, 10), "──bottom──");  // columns 27 to 32
  EXPECT_EQ(RowText(video_, 9, 10, 40), "║" + std::string(38, ' ') + "║");
}

}  // namespace
}  // namespace window
