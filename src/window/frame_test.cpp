/*
 * DrawFrame is checked here for its border styles, its smallest size, the sizes it refuses and the
 * styles it does not know. The results are compared as pictures, one of the characters and one in
 * which each attribute is mapped to a letter. Where the surroundings matter, the screen is first
 * given known characters, so that a cell written outside the rectangle would show.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/screen_picture.h"
#include "support/test_machine.h"
#include "window/window.h"

namespace window {
namespace {

using testing_support::AttributePicture;
using testing_support::FillWithDots;
using testing_support::Picture;
using testing_support::RowText;
using testing_support::ScreenText;

class FrameTest : public ::testing::Test {
 protected:
  testing_support::TestMachine machine_;
  pc::VideoAdapter& video_ = machine_.pc.video;
};

TEST_F(FrameTest, EachStyleDrawsItsEightBorderCharactersAroundABlankInterior) {
  struct Case {
    int16_t style;
    std::string top, middle, bottom;
  };
  const Case cases[] = {
      {1, "┌──┐", "│  │", "└──┘"}, {2, "╔══╗", "║  ║", "╚══╝"}, {3, "╓──╖", "║  ║", "╙──╜"},
      {4, "╒══╕", "│  │", "╘══╛"}, {5, "◄══╗", "║  ║", "╚══╝"},
  };
  for (const Case& c : cases) {
    testing_support::TestMachine fresh;
    // Top 3, left 5 and four cells each way cover rows 3 to 6 and columns 5 to 8, hence the two
    // empty rows and the pad of four.
    DrawFrame(fresh.pc.video, 3, 5, 4, 4, 0x3F, static_cast<window::FrameKind>(c.style));
    const std::string pad(4, ' ');
    EXPECT_SCREEN(Picture({"", "", pad + c.top, pad + c.middle, pad + c.middle, pad + c.bottom}),
                  ScreenText(fresh.pc.video))
        << "style " << c.style;
    // The attribute must reach all sixteen cells, the blank interior included; untouched cells
    // still have 00h.
    EXPECT_SCREEN(Picture({"", "", "    AAAA", "    AAAA", "    AAAA", "    AAAA"}),
                  AttributePicture(fresh.pc.video, {{0x00, ' '}, {0x3F, 'A'}}))
        << "style " << c.style;
  }
}

// A side of 3 leaves 3 - 2 = 1 inner cell, here row 11, column 21. Column 23 is the first one
// right of the frame and keeps the dots' 07h.
TEST_F(FrameTest, SmallestFrameSurroundsOneBlankCell) {
  FillWithDots(video_);
  DrawFrame(video_, 10, 20, 3, 3, 0x1E, window::FrameKind::kDouble);
  EXPECT_EQ(RowText(video_, 9, 19, 5), ".....");
  EXPECT_EQ(RowText(video_, 10, 19, 5), ".╔═╗.");
  EXPECT_EQ(RowText(video_, 11, 19, 5), ".║ ║.");
  EXPECT_EQ(RowText(video_, 12, 19, 5), ".╚═╝.");
  EXPECT_EQ(RowText(video_, 13, 19, 5), ".....");
  EXPECT_EQ(video_.AttrAt(11, 21), 0x1E);
  EXPECT_EQ(video_.AttrAt(11, 23), 0x07);
}

TEST_F(FrameTest, TwoRowsOrTwoColumnsOrFewerDrawNothingWhateverTheStyle) {
  FillWithDots(video_);
  const std::string before = ScreenText(video_);
  // Styles 0 and 9 would otherwise blank the rectangle; the size is tested before the style, so
  // they draw nothing either.
  for (const int16_t style : {0, 1, 3, 5, 9}) {
    DrawFrame(video_, 5, 5, 2, 20, 0x3F, static_cast<window::FrameKind>(style));
    DrawFrame(video_, 5, 5, 20, 2, 0x3F, static_cast<window::FrameKind>(style));
    DrawFrame(video_, 5, 5, 0, 0, 0x3F, static_cast<window::FrameKind>(style));
    DrawFrame(video_, 5, 5, -3, 10, 0x3F, static_cast<window::FrameKind>(style));
  }
  EXPECT_EQ(ScreenText(video_), before);
  // The text comparison sees characters only. Each cell access polls the status port first, so a
  // count of zero also rules out a changed attribute.
  EXPECT_EQ(video_.PortReads(), 0u);
}

TEST_F(FrameTest, StylesOutsideOneToFiveBlankTheWholeRectangle) {
  // The style less one indexes the border table, so 0 and -1 would fall before its start and 6 and
  // 300 past its end.
  for (const int16_t style : {0, 6, -1, 300}) {
    testing_support::TestMachine fresh;
    // The column of x crosses the rectangle, rows 2 to 4 and columns 2 to 5. Only those on rows 1
    // and 5 may survive.
    for (int row = 1; row <= 5; ++row) fresh.pc.video.SetCell(row, 3, 'x', 0x07);
    DrawFrame(fresh.pc.video, 2, 2, 3, 4, 0x5F, static_cast<window::FrameKind>(style));
    EXPECT_SCREEN(Picture({"  x", "", "", "", "  x"}), ScreenText(fresh.pc.video))
        << "style " << style;
    EXPECT_SCREEN(Picture({"  .", " mmmm", " mmmm", " mmmm", "  ."}),
                  AttributePicture(fresh.pc.video, {{0x00, ' '}, {0x07, '.'}, {0x5F, 'm'}}))
        << "style " << style;
  }
}

}  // namespace
}  // namespace window
