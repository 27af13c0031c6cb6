// Secure mode at the main menu: the print and shell items start nothing and answer with a
// window of the information screens' look, after which the menu comes back on the same item.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "program/main_menu.h"
#include "program/program_options.h"
#include "support/expected_screens.h"
#include "support/menu_test_machine.h"
#include "support/screen_picture.h"

namespace program {
namespace {

using namespace program::menu_testing;
using testing_support::AttributePicture;
using testing_support::BackdropWithRows;
using testing_support::kInfoScreenLegend;
using testing_support::ScreenText;

constexpr int kMainItems = 7;

struct Seen {
  std::string screen;
  std::string attributes;
  int highlight;
};

struct Refusal {
  int item;
  const char* caption_row;
  const char* message_row;
};
// Names the case in test listings by its menu item.
void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << "item " << refusal.item;
}

// The window stands on rows 9 to 15, columns 14 to 69, its shadow two columns to the left and
// one row below, over the backdrop the closed menu left behind.
std::string RefusalPicture(const Refusal& refusal) {
  return BackdropWithRows(
      9,
      {refusal.caption_row,
       "   .♦.       ║                                                      ║   .♦.",
       refusal.message_row, "             ║                                                      ║",
       "             ║              Hit any key to continue...              ║",
       "   .♦.       ║                                                      ║   .♦.",
       "             ╙─ Quilx / Vitae Works Viewer──────────────────────────╜"});
}

std::string RefusalAttributes() {
  const std::string backdrop(80, 'm');
  const std::string top = std::string(13, 'm') + std::string(56, 'w') + std::string(11, 'm');
  const std::string side =
      std::string(11, 'm') + "ss" + std::string(56, 'w') + std::string(11, 'm');
  const std::string under = std::string(11, 'm') + std::string(56, 's') + std::string(13, 'm');
  std::string picture;
  for (int row = 1; row <= 25; ++row) {
    picture += row < 9 || row > 16 ? backdrop : row == 9 ? top : row == 16 ? under : side;
    picture += "\n";
  }
  return picture;
}

class SecureMenuTest : public ::testing::TestWithParam<Refusal> {
 protected:
  SecureMenuTest() {
    options_.secure = true;
    machine_.keys.before_each_key = [this] {
      seen_.push_back({ScreenText(machine_.pc.video),
                       AttributePicture(machine_.pc.video, kInfoScreenLegend),
                       HighlightedItem(machine_.pc.video, 8, 10, 35, kMainItems)});
    };
  }
  int Run() {
    MainMenu menu(machine_.pc, machine_.console, machine_.windows, machine_.menus, colours_,
                  options_);
    return menu.Run();
  }

  MenuMachine machine_;
  resume::ColourSettings colours_{14, 1};
  ProgramOptions options_;
  std::vector<Seen> seen_;
};

TEST_P(SecureMenuTest, ItemStartsNothingAndItsWindowSaysSoUntilAnyKey) {
  const Refusal& refusal = GetParam();
  machine_.commands.at_start = [] { ADD_FAILURE() << "a command was started"; };
  for (int item = 1; item < refusal.item; ++item) machine_.Type({kDown});
  machine_.Type(
      {kEnterKey, Extended(pc::kScanF10)});  // any key closes the window, an extended one whole
  for (int item = refusal.item; item < kMainItems; ++item) machine_.Type({kDown});
  machine_.Type({kEnterKey});  // Exit Program
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(machine_.commands.Commands().empty());
  EXPECT_EQ(machine_.commands.InteractiveRuns(), 0);
  const int wait = refusal.item;  // one key per move and one for Enter came before it
  ASSERT_EQ(seen_.size(), static_cast<size_t>(kMainItems + 2));
  EXPECT_SCREEN(RefusalPicture(refusal), seen_[wait].screen);
  EXPECT_SCREEN(RefusalAttributes(), seen_[wait].attributes);
  EXPECT_EQ(seen_[wait].highlight, 0);
  // The window closed and gave back the backdrop, and the menu opened on the same item.
  const Seen& after = seen_[wait + 1];
  EXPECT_EQ(after.highlight, refusal.item);
  EXPECT_EQ(after.screen, seen_[0].screen);
}

INSTANTIATE_TEST_SUITE_P(
    BothRefusedItems, SecureMenuTest,
    ::testing::Values(
        Refusal{3, "             ╓─Print Resume─────────────────────────────────────────╖",
                "             ║      Printing is not available in this session.      ║"},
        Refusal{6, "             ╓─Exit to DOS Shell────────────────────────────────────╖",
                "             ║    The DOS shell is not available in this session.   ║"}),
    [](const ::testing::TestParamInfo<Refusal>& test) {
      return test.param.item == 3 ? std::string("PrintResume") : std::string("ExitToDosShell");
    });

// The browser's menu: with no interpreter to hand the screen to, the shell item answers as in a
// secure session, while "Print Resume" still runs the print command (the browser's dialog).
TEST(BrowserMenuTest, ShellItemSaysItIsNotAvailableWhilePrintingRuns) {
  MenuMachine machine;
  resume::ColourSettings colours{14, 1};
  std::vector<std::string> screens;
  machine.keys.before_each_key = [&] { screens.push_back(ScreenText(machine.pc.video)); };
  machine.Type({kDown, kDown, kEnterKey});                    // Print Resume
  machine.Type({kDown, kDown, kDown, kEnterKey, kEnterKey});  // Exit to DOS Shell, any key
  machine.Type({kDown, kEnterKey});                           // Exit Program
  MainMenu menu(machine.pc, machine.console, machine.windows, machine.menus, colours, kWebOptions);
  EXPECT_EQ(menu.Run(), 0);
  EXPECT_EQ(machine.commands.Commands().size(), 1U);
  EXPECT_EQ(machine.commands.InteractiveRuns(), 0);
  const std::string refusal =
      RefusalPicture({6, "             ╓─Exit to DOS Shell────────────────────────────────────╖",
                      "             ║    The DOS shell is not available in this session.   ║"});
  ASSERT_EQ(screens.size(), 10U);
  EXPECT_SCREEN(refusal, screens[7]);
}

}  // namespace
}  // namespace program
