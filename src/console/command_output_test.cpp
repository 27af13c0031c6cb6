/*
 * Feeds UTF-8 bytes, whole and in pieces, to a ConsoleCommandOutput on a test machine and checks
 * the cells, the cursor, the beeps and the frames presented. The output writes through the same
 * console that the tests set up, so their PlaceCursor and SetColor calls decide where its text
 * lands and in what colours.
 */
#include "console/command_output.h"

#include <gtest/gtest.h>

#include "support/screen_picture.h"
#include "support/test_machine.h"

namespace console {
namespace {

using testing_support::RowText;

class ConsoleCommandOutputTest : public ::testing::Test {
 protected:
  ConsoleCommandOutputTest() {
    console_.SetColor(15, 5);
    console_.Clear();
  }
  std::string Row(int row, int column = 1, int length = 20) {
    return RowText(machine_.pc.video, row, column, length);
  }

  testing_support::TestMachine machine_;
  Console& console_ = machine_.console;
  ConsoleCommandOutput output_{console_};
};

TEST_F(ConsoleCommandOutputTest, TextStartsAtTheCursorWithTabsCarriageReturnsAndLineFeeds) {
  console_.PlaceCursor(5, 3, false);
  output_.Write("ab\tc\rX\nd\n");
  // The tab goes on from column 5 to column 9; the carriage return back to column 1.
  EXPECT_EQ(Row(5), "X ab    c           ");
  EXPECT_EQ(Row(6), "d                   ");
  EXPECT_EQ(console_.CursorRow(), 7);
  EXPECT_EQ(console_.CursorColumn(), 1);
  EXPECT_EQ(machine_.pc.video.AttrAt(5, 3), 0x5F);
}

TEST_F(ConsoleCommandOutputTest, LineFeedOnRow24ScrollsLikeAnyConsoleLineBreak) {
  console_.PlaceCursor(24, 1, false);
  output_.Write("lp: not found\n");
  EXPECT_EQ(Row(23, 1, 13), "lp: not found");
  EXPECT_EQ(console_.CursorRow(), 24);
}

TEST_F(ConsoleCommandOutputTest, Utf8BecomesCodePage437AndOtherControlsAreDropped) {
  console_.PlaceCursor(1, 1, false);
  // é, the diamond, a euro sign (none in the PC set), a bullet (whose PC code would beep),
  // bell, escape, backspace, delete and a C1 control.
  output_.Write("\xC3\xA9\xE2\x99\xA6\xE2\x82\xAC\xE2\x80\xA2\a\x1b[m\b\x7f\xC2\x85.");
  // Only the escape byte itself is dropped; the "[m" after it is ordinary text.
  EXPECT_EQ(Row(1, 1, 8), "é♦??[m. ");
  EXPECT_EQ(machine_.pc.video.TotalBeeps(), 0);
}

TEST_F(ConsoleCommandOutputTest, CharacterSplitBetweenWritesIsCompleted) {
  console_.PlaceCursor(1, 1, false);
  output_.Write("a\xE2");
  // E2 95 90 is one character, so nothing may be drawn until the third write brings its last byte.
  output_.Write("\x95");
  output_.Write("\x90z");
  EXPECT_EQ(Row(1, 1, 3), "a═z");
}

TEST_F(ConsoleCommandOutputTest, MalformedBytesShowAsQuestionMarks) {
  console_.PlaceCursor(1, 1, false);
  // One mark each for FF, 80, the broken E2 82, C0 and AF. The literal is split because "\x82A"
  // would read as a single hex escape.
  output_.Write(
      "\xFF\x80\xE2\x82"
      "A\xC0\xAF");
  EXPECT_EQ(Row(1, 1, 6), "???A??");
}

TEST_F(ConsoleCommandOutputTest, EachPieceIsPresentedAsItArrives) {
  console_.PlaceCursor(1, 1, false);
  machine_.display.Forget();
  output_.Write("one");
  ASSERT_EQ(machine_.display.Frames().size(), 1u);
  output_.Write("two");
  ASSERT_EQ(machine_.display.Frames().size(), 2u);
  // Two entries a cell: index 6 is the character in column 4, right after "one".
  EXPECT_EQ(machine_.display.Frames().back().cells[3 * 2], 't');
}

}  // namespace
}  // namespace console
