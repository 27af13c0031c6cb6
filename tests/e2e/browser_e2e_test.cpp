// The whole-resume browser seen on a real terminal: the bundled sample resume paged down and up,
// then F10 back to the main menu.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/career_fixtures.h"
#include "e2e/pty_session.h"
#include "support/expected_screens.h"

namespace e2e {
namespace {

using testing_support::BrowserScreen;
using testing_support::kFirstPageHelp;
using testing_support::kMiddlePageHelp;

constexpr uint8_t kWhiteOnMagenta = 0x5F;

// The sample's lines as the browser reads them: DOS text, one resume line per text line.
std::vector<std::string> SampleLines() {
  std::ifstream in(std::string(CAREER_SAMPLE_DIR) + "/asc$.dat", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The browser's screen with lines `first` to `last` of the sample from row 3 on.
std::string SampleScreen(std::string_view help, const std::vector<std::string>& lines, int first,
                         int last) {
  std::vector<std::string> shown;
  for (int n = first; n <= last; ++n)
    shown.push_back(n <= static_cast<int>(lines.size()) ? lines[n - 1] : "");
  return BrowserScreen(help, shown);
}

bool ShowsAt(const Screen& screen, const std::string& text, Position cursor) {
  return screen.Text() == text && screen.cursor == cursor && screen.cursor_visible;
}

TEST(BrowserEndToEnd, SampleResumePagesDownAndUpThenF10ReturnsToTheMenuOverPlainMagenta) {
  SessionOptions options;
  options.command = {CAREER_BINARY};
  // The program never writes a file, so it can run in the sample's own directory.
  options.working_directory = CAREER_SAMPLE_DIR;
  PtySession session(options);
  ASSERT_TRUE(session.WaitForScreen("the start-up notice", [](const Screen& screen) {
    return screen.Text().find("Hit any key to continue...") != std::string::npos;
  }));
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForScreen("the main menu", [](const Screen& screen) {
    return screen.Text().find("Browse Resume") != std::string::npos &&
           screen.Text().find("Hit any key") == std::string::npos;
  }));
  session.SendKeys(kDownKey);
  session.SendKeys("\r");

  const std::vector<std::string> lines = SampleLines();
  ASSERT_GT(lines.size(), 30u);
  const std::string first_page = SampleScreen(kFirstPageHelp, lines, 1, 15);
  const std::string second_page = SampleScreen(kMiddlePageHelp, lines, 16, 30);
  EXPECT_TRUE(session.WaitForScreen("page 1 of the sample, cursor at row 3, column 3",
                                    [&](const Screen& s) {
                                      return ShowsAt(s, first_page, {3, 3});
                                    }))
      << "expected:\n"
      << first_page;
  const Screen shown = session.CurrentScreen();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(shown.At(row, column).PcAttribute(), kWhiteOnMagenta) << row << "," << column;
    }
  }

  session.SendKeys(kPgDnKey);
  EXPECT_TRUE(session.WaitForScreen("page 2 of the sample",
                                    [&](const Screen& s) {
                                      return ShowsAt(s, second_page, {3, 3});
                                    }))
      << "expected:\n"
      << second_page;
  session.SendKeys(kPgUpKey);
  EXPECT_TRUE(session.WaitForScreen("page 1 again", [&](const Screen& s) {
    return ShowsAt(s, first_page, {3, 3});
  }));

  session.SendKeys(kF10Key);
  ASSERT_TRUE(session.WaitForScreen("the main menu again", [](const Screen& screen) {
    return screen.Text().find("Browse Resume") != std::string::npos;
  }));
  // The browser's cleared screen stays beneath the menu: no backdrop pattern, nothing of the page.
  const Screen menu = session.CurrentScreen();
  EXPECT_EQ(menu.Text().find("♦"), std::string::npos) << menu.Text();
  EXPECT_EQ(menu.Text().find("Display Resume"), std::string::npos) << menu.Text();
  for (const int row : {1, 2, 3, 4, 5, 6, 19, 20, 21, 22, 23, 24, 25}) {
    EXPECT_EQ(menu.RowText(row), std::string(80, ' ')) << "row " << row;
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(menu.At(row, column).PcAttribute(), kWhiteOnMagenta) << row << "," << column;
    }
  }
}

}  // namespace
}  // namespace e2e
