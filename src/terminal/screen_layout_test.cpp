/*
 * Checks placement, the enlarge request and the choice of size against worked cases. Table rows
 * carry a name that is printed on failure, and EXPECT_EQ lets the remaining rows run. The
 * functions under test keep no state, so the order of rows does not matter.
 */
#include "terminal/screen_layout.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace terminal {
namespace {

TEST(ScreenLayoutTest, PlacesTheScreenForEveryTerminalSize) {
  struct Case {
    std::string_view name;
    int rows;
    int columns;
    ScreenLayout layout;
  };
  // For 1000 x 1000 the margins are (1000 - 25) / 2 = 487 and (1000 - 80) / 2 = 460. An empty
  // layout means the terminal is too small.
  const std::vector<Case> cases = {
      {"exact fit", 25, 80, {true, 0, 0, 25}},
      {"80 x 24 shows rows 1 to 24", 24, 80, {true, 0, 0, 24}},
      {"wide 24-row terminal: rows 1 to 24, centred across", 24, 120, {true, 0, 20, 24}},
      {"larger: centred", 50, 132, {true, 12, 26, 25}},
      {"odd margins round towards the top left", 26, 81, {true, 0, 0, 25}},
      {"one column short", 25, 79, {}},
      {"too few rows", 23, 200, {}},
      {"nothing at all", 0, 0, {}},
      {"the largest placed size", 1000, 1000, {true, 487, 460, 25}},
  };
  for (const Case& c : cases) EXPECT_EQ(LayoutFor(c.rows, c.columns), c.layout) << c.name;
}

// The arguments are rows then columns, while the text gives columns first.
TEST(ScreenLayoutTest, EnlargeRequestGivesTheSizeNowAndFitsOnOneLine) {
  EXPECT_EQ(EnlargeRequest(20, 70), "Please enlarge the terminal to 80 x 24 (it is 70 x 20 now)");
  EXPECT_EQ(EnlargeRequest(10, 16), "Please enlarge t");
  EXPECT_EQ(EnlargeRequest(5, 0), "");
}

TEST(ScreenLayoutTest, SizeIsTheTerminalsOwnThenLinesAndColumnsThenTheEntrys) {
  struct Case {
    std::string_view name;
    TerminalSize reported;
    const char* lines;
    const char* columns;
    TerminalSize entry;
    TerminalSize size;
  };
  // The two huge variables reach 1000 differently: the twenty digits overflow int while being
  // parsed, whereas 5000 parses and is cut by the final cap.
  const std::vector<Case> cases = {
      {"the terminal's own wins over LINES and COLUMNS", {25, 80}, "10", "70", {24, 80}, {25, 80}},
      {"a size of 0 is unknown: LINES and COLUMNS", {0, 0}, "30", "100", {24, 80}, {30, 100}},
      {"each way on its own", {0, 120}, "30", "100", {24, 80}, {30, 120}},
      {"no usable variables: the entry's", {0, 0}, "thirty", "-5", {40, 132}, {40, 132}},
      {"empty variables", {0, 0}, "", "", {40, 132}, {40, 132}},
      {"nothing known: 24 x 80", {0, 0}, nullptr, nullptr, {0, 0}, {24, 80}},
      {"huge: placed as if 1000", {32768, 65535}, nullptr, nullptr, {24, 80}, {1000, 1000}},
      {"huge variables too", {0, 0}, "99999999999999999999", "5000", {24, 80}, {1000, 1000}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlacementSize(c.reported, c.lines, c.columns, c.entry), c.size) << c.name;
}

}  // namespace
}  // namespace terminal
