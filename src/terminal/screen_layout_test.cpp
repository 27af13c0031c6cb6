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
  const std::vector<Case> cases = {
      {"exact fit", 25, 80, {true, 0, 0, 25}},
      {"80 x 24 shows rows 1 to 24", 24, 80, {true, 0, 0, 24}},
      {"wide 24-row terminal: rows 1 to 24, centred across", 24, 120, {true, 0, 20, 24}},
      {"larger: centred", 50, 132, {true, 12, 26, 25}},
      {"odd margins round towards the top left", 26, 81, {true, 0, 0, 25}},
      {"one column short", 25, 79, {}},
      {"too few rows", 23, 200, {}},
      {"nothing at all", 0, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(LayoutFor(c.rows, c.columns), c.layout) << c.name;
}

TEST(ScreenLayoutTest, EnlargeRequestGivesTheSizeNowAndFitsOnOneLine) {
  EXPECT_EQ(EnlargeRequest(20, 70), "Please enlarge the terminal to 80 x 25 (it is 70 x 20 now)");
  EXPECT_EQ(EnlargeRequest(10, 16), "Please enlarge t");
  EXPECT_EQ(EnlargeRequest(5, 0), "");
}

}  // namespace
}  // namespace terminal
