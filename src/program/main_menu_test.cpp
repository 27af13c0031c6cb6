/*
 * Drives the whole main menu loop on a test machine, from the first key to the exit status, and
 * checks what the user would have seen on the way. A test queues its complete key script first and
 * only then calls Run(), which plays it through. A hook that fires before each key is taken
 * records the state, so seen_[n] is what was on screen when the key with index n was read,
 * whichever screen read it. Scripts end by choosing Exit Program, except the one that expects a
 * run-time error, because Run() returns normally in no other way.
 */
#include "program/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/run_time_error.h"
#include "support/expected_screens.h"
#include "support/menu_test_machine.h"
#include "support/screen_picture.h"

namespace program {
namespace {

using namespace program::menu_testing;
using testing_support::AttributePicture;
using testing_support::BackdropWithRows;
using testing_support::Picture;
using testing_support::ScreenText;
using testing_support::ScrolledBackdropPicture;

constexpr int kMainItems = 7;

// Each row is 80 spaces and a newline, 81 characters, the layout ScreenText gives a blank row, so
// seven of them compare directly with the first 81 * 7 characters of a screen.
std::string BlankRows(int rows) {
  std::string text;
  for (int row = 0; row < rows; ++row) text += std::string(80, ' ') + "\n";
  return text;
}

// The characters of the visible page, raw, as video memory holds them and as a frame shows them.
std::string PageCharacters(const pc::VideoAdapter& video) {
  // No newline is added between rows, unlike ScreenText, so row r starts at offset 80 * (r - 1);
  // row 9 starts at 640.
  std::string text;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column)
      text.push_back(static_cast<char>(video.CharAt(row, column)));
  }
  return text;
}
// A frame stores each cell as a character followed by its attribute, so stepping by two takes the
// characters alone. The layout matches the overload above, which lets a presented frame be
// compared with the live page.
std::string PageCharacters(const testing_support::RecordingDisplay::Frame& frame) {
  std::string text;
  for (size_t cell = 0; cell < frame.cells.size(); cell += 2)
    text.push_back(static_cast<char>(frame.cells[cell]));
  return text;
}

// What the user sees when a key is taken.
struct Seen {
  std::string screen;
  int main_highlight;     // lit item of a main menu window, 0 when none is open
  int section_highlight;  // likewise for the section submenu
  uint8_t console_attribute;
};

class MainMenuTest : public ::testing::Test {
 protected:
  // A test that assigns its own hook replaces this one, and must then fill seen_ itself if it
  // reads it.
  MainMenuTest() {
    machine_.keys.before_each_key = [this] {
      // Both menus open at row 8, column 10 and are told apart by size: the main menu is 35 wide
      // with 7 items, the submenu 30 wide with 6.
      seen_.push_back({ScreenText(Video()), HighlightedItem(Video(), 8, 10, 35, kMainItems),
                       HighlightedItem(Video(), 8, 10, 30, 6), machine_.console.Attribute()});
    };
  }

  pc::VideoAdapter& Video() { return machine_.pc.video; }
  // Keys that move from `from` to `to` in the main menu and choose it.
  void Choose(int from, int to) {
    // At most one of the two loops runs. Choose(1, 4) queues three Downs and an Enter, four keys
    // in all, which is how the seen_ indexes in the tests are counted. `from` must be where the
    // bar will stand when these keys are read.
    for (int item = from; item < to; ++item) machine_.Type({kDown});
    for (int item = from; item > to; --item) machine_.Type({kUp});
    machine_.Type({kEnterKey});
  }
  int Run() {
    // The options stay at their default, under which both printing and the DOS shell run.
    MainMenu menu(machine_.pc, machine_.console, machine_.windows, machine_.menus, colours_);
    return menu.Run();
  }

  MenuMachine machine_;
  resume::ColourSettings colours_{14, 1};
  std::vector<Seen> seen_;
};

TEST_F(MainMenuTest, MenuOpensOverTheBackdropWithItsItemsAndTheBarOnTheFirstItem) {
  std::string attributes;
  // Attributes are kept from the first key only, while the bar is still on item 1. The highlight
  // fields are left at 0 because the attribute picture itself shows the bar.
  machine_.keys.before_each_key = [&] {
    if (attributes.empty())
      attributes = AttributePicture(Video(), {{0x5F, 'b'}, {kWindowAttr, 'w'}, {0x00, 's'}});
    seen_.push_back({ScreenText(Video()), 0, 0, 0});
  };
  Choose(1, 7);
  EXPECT_EQ(Run(), 0);
  EXPECT_SCREEN(
      BackdropWithRows(
          8, {"         ╔══════════[ Main Menu ]══════════╗",
              "         ║      View Resume Sections       ║",
              "   .♦.   ║          Browse Resume          ║        .♦.       .♦.       .♦.",
              "         ║          Print Resume           ║",
              "         ║              HELP               ║",
              "         ║       About this Program        ║",
              "   .♦.   ║        Exit to DOS Shell        ║        .♦.       .♦.       .♦.",
              "         ║          Exit Program           ║",
              "         ╚═ Quilx / Vitae Works Viewer═════╝"}),
      seen_.front().screen);
  // 0x5F, bright white on magenta, colours both the backdrop and the highlight bar, so the lit row
  // reads as b between its two w borders.
  const std::string backdrop(80, 'b');
  const std::string top = std::string(9, 'b') + std::string(35, 'w') + std::string(36, 'b');
  const std::string lit =
      std::string(9, 'b') + "w" + std::string(33, 'b') + "wss" + std::string(34, 'b');
  const std::string row = std::string(9, 'b') + std::string(35, 'w') + "ss" + std::string(34, 'b');
  // The shadow beneath is the window's width shifted two columns to the right: 11 + 35 + 34 = 80.
  const std::string under = std::string(11, 'b') + std::string(35, 's') + std::string(34, 'b');
  std::string expected;
  for (int r = 1; r <= 25; ++r) {
    // The window is 7 + 2 = 9 rows high: the top border on row 8, item 1 on row 9, items 2 to 7
    // and the bottom border on rows 10 to 16. Row 17 holds only the shadow.
    expected += (r < 8 || r > 17) ? backdrop : r == 8 ? top : r == 9 ? lit : r == 17 ? under : row;
    expected += "\n";
  }
  EXPECT_SCREEN(expected, attributes);
}

TEST_F(MainMenuTest, EscOpensTheMenuAgainOnTheFirstItem) {
  machine_.Type({kDown, kDown, kEscKey});
  Choose(1, 7);
  EXPECT_EQ(Run(), 0);
  // Esc is key 2, so key 3 is the first one the reopened menu reads. Esc left MenuChoice at 0,
  // which sends the bar to the initial item, 1, and not back to item 3 where it had been.
  EXPECT_EQ(seen_[3].main_highlight, 1);
  EXPECT_EQ(seen_[3].screen, seen_[0].screen);
}

TEST_F(MainMenuTest, HelpAndAboutShowTheirScreensThenTheMenuOnTheSameItem) {
  // Keys 0 to 3 open the help, key 4 closes it, keys 5 and 6 choose the next item, key 7 closes
  // that notice, and key 8 is read by the menu again.
  Choose(1, 4);
  machine_.Type({Extended(pc::kScanF10)});  // any key closes it, an extended one whole
  Choose(4, 5);
  machine_.Type({kEscKey});
  Choose(5, 7);
  EXPECT_EQ(Run(), 0);
  const Seen& help = seen_[4];
  EXPECT_EQ(help.main_highlight, 0);
  EXPECT_NE(help.screen.find("Quilx Career Reader"), std::string::npos);
  EXPECT_NE(help.screen.find("With the cursor keys select an option from"), std::string::npos);
  EXPECT_EQ(seen_[5].main_highlight, 4);
  EXPECT_EQ(seen_[5].screen, seen_[0].screen);  // the help window left the backdrop as it was
  const Seen& about = seen_[7];
  EXPECT_EQ(about.main_highlight, 0);
  EXPECT_NE(about.screen.find("Hit any key to continue"), std::string::npos);
  EXPECT_EQ(about.screen.find("With the cursor keys select an option from"), std::string::npos);
  EXPECT_EQ(seen_[8].main_highlight, 5);
}

TEST_F(MainMenuTest, BrowseResumeLeavesAPlainMagentaScreenUnderTheMenu) {
  machine_.files.Create("asc$.dat", "first line\r\n");
  Choose(1, 2);
  machine_.Type({Extended(pc::kScanF10)});
  Choose(2, 7);
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(seen_[2].screen.find("Display Resume"), std::string::npos);
  EXPECT_NE(seen_[2].screen.find("first line"), std::string::npos);
  const Seen& after = seen_[3];
  EXPECT_EQ(after.main_highlight, 2);
  // Rows 1 to 7 lie above the menu window. Browsing returns Next::kSelection, so SetUp() does not
  // paint the backdrop again and these rows stay blank.
  EXPECT_EQ(after.screen.substr(0, 81 * 7), BlankRows(7));
}

TEST_F(MainMenuTest, PrintHandsTheLpLineToTheInterpreterAndLeavesItsOutputOnScreen) {
  machine_.commands.WillWrite("lp: Error - no default destination\n");
  std::string presented_at_start;
  std::string screen_at_start;
  machine_.commands.at_start = [&] {
    screen_at_start = PageCharacters(Video());
    presented_at_start = PageCharacters(machine_.display.Frames().back());
    machine_.clock.Advance(10'000'000'000);  // the command takes ten seconds
  };
  Choose(1, 3);
  machine_.keys.before_each_key = [&] {
    seen_.push_back({ScreenText(Video()), HighlightedItem(Video(), 8, 10, 35, kMainItems), 0, 0});
    // Drawing after the command ran at the hardware's pace again, not ten seconds behind.
    if (!machine_.commands.Commands().empty()) {
      // The clock jumped ten seconds during the command, yet the emulated time may lag by at most
      // 20 ms. PrintResume() achieves this by calling Reanchor() once the command has returned.
      EXPECT_GE(Video().EmulatedNanos(), machine_.clock.NowNanos() - 20'000'000);
    }
  };
  Choose(3, 7);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(machine_.commands.Commands(), (std::vector<std::string>{"lp 'asc$.dat'"}));
  // The menu had closed, and the screen was shown as it stood before the command wrote to it.
  EXPECT_EQ(screen_at_start.substr(80 * 8, 80), std::string(80, ' '));
  EXPECT_EQ(presented_at_start, screen_at_start);
  const Seen& after = seen_[3];
  EXPECT_EQ(after.main_highlight, 3);
  EXPECT_NE(after.screen.find("lp: Error - no default destination"), std::string::npos);
}

TEST_F(MainMenuTest, PrintUsesTheResumeFileNameAsFoundOnDisk) {
  // The name is looked up without regard to case, and the spelling on disk is what reaches the
  // command. With no file, as in the previous test, the lower-case name is passed unchanged.
  machine_.files.Create("ASC$.DAT", "x\r\n");
  Choose(1, 3);
  Choose(3, 7);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(machine_.commands.Commands(), (std::vector<std::string>{"lp 'ASC$.DAT'"}));
}

TEST_F(MainMenuTest, DosShellStartsUnderThePromptAndTheBackdropIsPaintedAfterwards) {
  std::string screen_at_start;
  pc::CursorState cursor_at_start{};
  uint64_t frames_at_start = 0;
  machine_.commands.at_start = [&] {
    screen_at_start = ScreenText(Video());
    cursor_at_start = Video().Cursor();
    frames_at_start = machine_.display.Frames().size();
    machine_.clock.Advance(60'000'000'000);
  };
  Choose(1, 6);
  Choose(6, 7);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(machine_.commands.InteractiveRuns(), 1);
  EXPECT_SCREEN(ScrolledBackdropPicture("Enter <exit> to return to Career Reader"),
                screen_at_start);
  // Cursor positions count from 0, so this is row 24, the line below the prompt on row 23.
  EXPECT_EQ(cursor_at_start.row + 1, 24);
  EXPECT_EQ(cursor_at_start.column + 1, 1);
  // The frame count is unsigned, so the subtraction below would wrap round if nothing had been
  // presented.
  ASSERT_GT(frames_at_start, 0u);
  // Row 23 begins at byte 22 * 80 * 2 = 3520 of the frame, where the prompt's first letter must
  // already stand in the last frame before the interpreter starts.
  EXPECT_EQ(machine_.display.Frames()[frames_at_start - 1].cells[22 * 160], 'E');
  const Seen& after = seen_[6];
  EXPECT_EQ(after.main_highlight, 6);
  // Only the text is compared, so the bar being on item 6 instead of item 1 makes no difference.
  EXPECT_EQ(after.screen, seen_[0].screen);  // the full backdrop again, under the menu
}

TEST_F(MainMenuTest, ExitProgramClearsTheScreenInBrightWhiteOnMagentaAndClosesEveryFile) {
  machine_.files.Create("asc$.dat", "x\r\n");
  // Nothing in the test closes this file, so the open count of 0 afterwards comes from
  // ExitProgram().
  machine_.pc.files.Open("asc$.dat");
  Choose(1, 7);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(machine_.pc.files.OpenCount(), 0);
  EXPECT_SCREEN(Picture({}), ScreenText(Video()));
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(Video().AttrAt(row, column), 0x5F);
  }
  // The cleared screen is the last thing shown before the terminal is restored.
  const auto& last = machine_.display.Frames().back();
  for (size_t cell = 0; cell < last.cells.size(); cell += 2) {
    ASSERT_EQ(last.cells[cell], ' ');
    ASSERT_EQ(last.cells[cell + 1], 0x5F);
  }
}

TEST_F(MainMenuTest, SectionSubmenuReturnsToAFreshMainMenuOnExitToDosShell) {
  Choose(1, 1);                     // View Resume Sections
  machine_.Type({kUp, kEnterKey});  // Return to Main Menu, from item 1 by wrapping round
  Choose(6, 7);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(seen_[1].section_highlight, 1);
  EXPECT_EQ(seen_[1].console_attribute, 0x1E);  // the configured colours, 14 on 1
  EXPECT_NE(seen_[1].screen.find("[ Work on Resume ]"), std::string::npos);
  // Key 0 opens the submenu, keys 1 and 2 leave it, and key 3 is read by the main menu. Up wrapped
  // the submenu's bar from 1 to 6, and that 6 stays in the shared MenuChoice, so the main menu
  // opens on its own item 6.
  const Seen& back = seen_[3];
  EXPECT_EQ(back.main_highlight, 6);
  EXPECT_EQ(back.screen, seen_[0].screen);
}

TEST_F(MainMenuTest, RunTimeErrorOfAnActionEndsTheMenu) {
  Choose(1, 2);  // no asc$.dat
  try {
    // Run() has no handler, so the error passes straight through it and ExitProgram() is not
    // reached. The failure line after it fires only if Run() returns normally.
    Run();
    ADD_FAILURE() << "no error";
  } catch (const pc::RunTimeError& error) {
    EXPECT_EQ(error.Number(), pc::kFileNotFound);
  }
}

}  // namespace
}  // namespace program
