/*
 * Runs the console on a test machine and reads back what it left there: characters and attributes
 * of the cells, the cursor, and the counts of beeps and waits. Each test has its own fixture, so
 * no screen, colour or queued key carries over. A test that reads keys queues them first, because
 * reading past the queue throws KeysExhausted.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include "pc/run_time_error.h"
#include "support/expected_screens.h"
#include "support/screen_picture.h"
#include "support/test_machine.h"

namespace console {
namespace {

using testing_support::Picture;
using testing_support::ScreenText;

class ConsoleTest : public ::testing::Test {
 protected:
  testing_support::TestMachine machine_;
  // Refers into machine_, so it has to be declared after it: members are initialised in that
  // order.
  Console& console_ = machine_.console;
};

TEST_F(ConsoleTest, BackdropPatternStandsOnEveryFourthRowWithCursorOnRow24) {
  PaintBackground(console_);
  EXPECT_SCREEN(testing_support::BackdropPicture(), ScreenText(machine_.pc.video));
  EXPECT_EQ(console_.CursorRow(), 24);
  EXPECT_EQ(console_.CursorColumn(), 1);
  // Row 25 is included, so the fill has to reach the row that never scrolls.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(machine_.pc.video.AttrAt(row, column), 0x5F);
  }
}

TEST_F(ConsoleTest, LineBreakOnRow24ScrollsRowsOneTo24AndLeavesRow25) {
  console_.SetColor(7, 0);
  console_.Clear();
  console_.PlaceCursor(25, 1, false);
  console_.Write("bottom");
  console_.PlaceCursor(1, 1, false);
  console_.Write("first");
  console_.PlaceCursor(24, 1, false);
  // A second colour pair tells the row blanked by the scroll from cells written earlier in 0x07.
  console_.SetColor(15, 5);
  // The text lands on row 24 and its line break moves it to row 23, while "first" leaves at the
  // top.
  console_.WriteLine("last");
  EXPECT_EQ(testing_support::RowText(machine_.pc.video, 1, 1, 5), "     ");
  EXPECT_EQ(testing_support::RowText(machine_.pc.video, 23, 1, 4), "last");
  EXPECT_EQ(testing_support::RowText(machine_.pc.video, 25, 1, 6), "bottom");
  EXPECT_EQ(machine_.pc.video.AttrAt(24, 1),
            0x5F);  // the new row is blanked in the current colours
  EXPECT_EQ(machine_.pc.video.AttrAt(25, 1), 0x07);
  EXPECT_EQ(console_.CursorRow(), 24);
  EXPECT_EQ(console_.CursorColumn(), 1);
}

TEST_F(ConsoleTest, TextPastColumn80ContinuesOnTheNextRow) {
  console_.Clear();
  console_.PlaceCursor(3, 78, false);
  // "abc" fills columns 78 to 80, "d" sets off the pending wrap, and "e" leaves the cursor in
  // column 3 of row 4.
  console_.Write("abcde");
  EXPECT_EQ(testing_support::RowText(machine_.pc.video, 3, 78, 3), "abc");
  EXPECT_EQ(testing_support::RowText(machine_.pc.video, 4, 1, 2), "de");
  EXPECT_EQ(console_.CursorRow(), 4);
  EXPECT_EQ(console_.CursorColumn(), 3);
}

TEST_F(ConsoleTest, BellBeepsAndDrawsNothing) {
  console_.Clear();
  console_.PlaceCursor(5, 10, false);
  // The bell leaves the cursor alone, so the move from row 5 to row 6 comes from the line break.
  console_.WriteLine("\a");
  EXPECT_EQ(machine_.pc.video.TotalBeeps(), 1);
  EXPECT_EQ(ScreenText(machine_.pc.video), Picture({}));
  EXPECT_EQ(console_.CursorRow(), 6);
  EXPECT_EQ(console_.CursorColumn(), 1);
}

TEST_F(ConsoleTest, ControlCodesShowAsGlyphs) {
  console_.Clear();
  // Code 27 is drawn, unlike 28 to 31, which Put drops.
  console_.Write("\x01\x04\x1b");
  EXPECT_EQ(testing_support::RowText(machine_.pc.video, 1, 1, 3), "☺♦←");
}

TEST_F(ConsoleTest, ColourPairBecomesTheAttribute) {
  struct Case {
    int16_t foreground, background;
    uint8_t attribute;
  };
  // 9 on 9 loses the background's high bit and gives 0x19; 20 on 1 is colour 4 with the blink bit,
  // 0x94.
  for (const Case& c : {Case{15, 5, 0x5F}, Case{14, 1, 0x1E}, Case{9, 9, 0x19}, Case{20, 1, 0x94},
                        Case{31, 15, 0xFF}, Case{0, 0, 0x00}}) {
    console_.SetColor(c.foreground, c.background);
    EXPECT_EQ(console_.Attribute(), c.attribute) << c.foreground << " on " << c.background;
  }
}

TEST_F(ConsoleTest, ColourOutOfRangeIsIllegalFunctionCall) {
  // Each pair breaks one limit by one, so every bound is tested by itself.
  for (auto [foreground, background] :
       {std::pair<int16_t, int16_t>{32, 0}, {-1, 0}, {0, 16}, {0, -1}}) {
    try {
      console_.SetColor(foreground, background);
      // Reached when nothing is thrown; without it an accepted pair would pass unnoticed.
      ADD_FAILURE() << foreground << " on " << background << " was accepted";
    } catch (const pc::RunTimeError& error) {
      EXPECT_EQ(error.Number(), 5);
    }
  }
}

TEST_F(ConsoleTest, ExtendedKeyReadsAsZeroAndScanCode) {
  machine_.keys.AddExtended(pc::kScanF10);
  const KeyPress key = console_.ReadInputBlocking().key;
  EXPECT_EQ(key.length, 2);
  EXPECT_EQ(key.first, 0);
  EXPECT_EQ(key.second, 68);
}

TEST_F(ConsoleTest, WaitingForAKeyBlocksOnceInsteadOfSpinning) {
  machine_.keys.AddCharacter('x');
  console_.WaitForAnyKey();
  EXPECT_EQ(machine_.keys.Waits(), 1);
  // The first wait used up the only key, so this one finds the queue empty.
  EXPECT_THROW(console_.WaitForAnyKey(), testing_support::KeysExhausted);
}

}  // namespace
}  // namespace console
