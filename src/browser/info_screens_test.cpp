/*
 * Checks the help, maker and start-up notice screens as the user would see them, on an emulated PC
 * fed with scripted keys. Each screen function blocks for a key; the key source then pictures the
 * video page and hands over the next key, which lets the function close its window and return. The
 * tests compare those pictures, characters and colours apart, with the expected ones below, and
 * then look at the page, the window stack and the keyboard buffer to see what the screen left
 * behind. The script therefore has to be filled before a screen is shown, with one key for each
 * wait.
 */
#include "browser/info_screens.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/screen_picture.h"
#include "support/test_machine.h"

namespace browser {
namespace {

using testing_support::AttributePicture;
using testing_support::Picture;
using testing_support::ScreenText;

// Takes a picture of the screen each time the program waits for a key, then types the next
// scripted key: the picture is the screen as the user sees it while the program waits.
class SnapshotKeySource final : public pc::KeySource {
 public:
  // Both pictures are of the same moment: one holds the characters, the other a legend letter for
  // the colours of each cell.
  struct Snapshot {
    std::string text;
    std::string attributes;
  };

  // Gives nothing, so a scripted key arrives only through a blocking wait, and the number of
  // snapshots equals the number of waits.
  void PollKeys(pc::KeyboardBuffer&) override {}
  // The picture is taken before the script is looked at, so a wait with no key left is still
  // recorded. The exception then ends the test, where returning without a key could leave the
  // program waiting for good.
  void WaitForKeys(pc::KeyboardBuffer& buffer) override {
    snapshots.push_back({ScreenText(*video), AttributePicture(*video, kLegend)});
    if (script.empty()) throw testing_support::KeysExhausted();
    buffer.Push(script.front());
    script.erase(script.begin());
  }

  // Attribute bytes hold the background in the high half and the foreground in the low one: 0x5F
  // is bright white on magenta (the backdrop), 0x3F bright white on cyan (the windows) and 0x00
  // black on black (the shadow).
  static inline const std::map<uint8_t, char> kLegend{{0x5F, 'm'}, {0x3F, 'w'}, {0x00, 's'}};
  // Not owned. It has to be set before the first wait, which reads through it unchecked; the
  // fixture's constructor does so.
  const pc::VideoAdapter* video = nullptr;
  // Keys still to be typed, the next one at the front; each wait uses up one.
  std::vector<uint16_t> script;
  std::vector<Snapshot> snapshots;
};

// The help and maker screens share their geometry, so also their attributes.
const std::string kHelpText = Picture({
    "",
    "   ╓─Quilx Career Reader────────────────────────────────────────────────────╖",
    "   ║                                                                        ║",
    "   ║               With the cursor keys select an option from               ║",
    "   ║           the Career Reader Menus.  The resume can be viewed           ║",
    "   ║             by section, browed in its entirity or printed.             ║",
    "   ║          All of these options are available on the Main Menu.          ║",
    "   ║              A selection to exit to DOS is also available.             ║",
    "   ║           I like to hear from users with ideas on how to make          ║",
    "   ║           Career Reader a better program.  I can be contacted          ║",
    "   ║                              by mail at :                              ║",
    "   ║                                                                        ║",
    "   ║                               Quilx Software                           ║",
    "   ║                              100 Main Street                           ║",
    "   ║                             Anytown, NY 10001                          ║",
    "   ║                                                                        ║",
    "   ║                         Hit any key to continue                        ║",
    "   ║                                                                        ║",
    "   ╙─ Quilx / Vitae Works Viewer────────────────────────────────────────────╜",
    "",
    "",
    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
});
// The window covers rows 2 to 19 and columns 4 to 77. Its shadow falls two columns to the left and
// one row down: columns 2 and 3 from row 3 on, then columns 2 to 75 of row 20. A change to the
// window's place or size has to move both areas here.
const std::string kInfoAttributes = Picture({
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "mmmwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmm",
    "mssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssmmmmm",
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
});

// Same frame, place and size as the help text, so kInfoAttributes serves for both. Rows 13 to 15
// also have to stay the same as there, because a test compares them between the two screens.
const std::string kMakerText = Picture({
    "",
    "   ╓─About Quilx────────────────────────────────────────────────────────────╖",
    "   ║                                                                        ║",
    "   ║            Quilx is a small software shop that writes plain,           ║",
    "   ║             dependable programs for the personal computer.             ║",
    "   ║     Career Reader lets a job seeker hand out a resume on a diskette    ║",
    "   ║   that any PC can show, section by section, without a word processor.  ║",
    "   ║       The resume lives in small text files that you prepare with       ║",
    "   ║    any editor; Career Reader only reads them and never changes them.   ║",
    "   ║       Comments, ideas and reports of problems are always welcome,      ║",
    "   ║                      by mail to the address below.                     ║",
    "   ║                                                                        ║",
    "   ║                               Quilx Software                           ║",
    "   ║                              100 Main Street                           ║",
    "   ║                             Anytown, NY 10001                          ║",
    "   ║                                                                        ║",
    "   ║                         Hit any key to continue                        ║",
    "   ║                                                                        ║",
    "   ╙─ Quilx / Vitae Works Viewer────────────────────────────────────────────╜",
    "",
    "",
    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
});

// This window is narrower, columns 4 to 68, and taller, rows 2 to 21, so the rightmost backdrop
// marks stay in view at columns 73 to 75 of every fourth row from 2 to 22. In row 22 the shadow
// blanks the other seven marks, which the help screen's picture shows in full.
const std::string kNoticeText = Picture({
    "",
    "   ╓─Quilx  ───────────────────────────────────────────────────────╖    .♦.",
    "   ║                                                               ║",
    "   ║                                                               ║",
    "   ║             Pelorin - Vitae Works Viewer ver 1.0              ║",
    "   ║        This program is the property of Quilx Software.        ║    .♦.",
    "   ║                     All rights reserved.                      ║",
    "   ║                                                               ║",
    "   ║                                                               ║",
    "   ║   You may copy this program and give it away together with    ║    .♦.",
    "   ║   the resume files it shows, as long as nothing is changed    ║",
    "   ║     and no fee is charged for it. Any other use needs the     ║",
    "   ║             written permission of Quilx Software.             ║",
    "   ║                                                               ║    .♦.",
    "   ║   This program is provided as it is, without any warranty.    ║",
    "   ║   Quilx Software is not liable for any loss or damage that    ║",
    "   ║   comes from its use. The contents of a resume are the sole   ║",
    "   ║         responsibility of the person who wrote them.          ║    .♦.",
    "   ║                                                               ║",
    "   ║                  Hit any key to continue...                   ║",
    "   ╙─ Quilx / Vitae Works Viewer───────────────────────────────────╜",
    "                                                                        .♦.",
});
// Here the shadow's bottom edge is row 22, columns 2 to 66: the window's 65 columns moved two to
// the left.
const std::string kNoticeAttributes = Picture({
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "mmmwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssmmmmmmmmmmmmmm",
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
});

// One emulated PC with a console and a window stack for each test. The order of the members
// matters: the PC is built from the five above it, the console from the PC, and the stack from the
// PC's video and the console, so each has to be declared after what it is given.
class InfoScreenTest : public ::testing::Test {
 protected:
  // The key source is built before the PC it pictures, so it can be given the video adapter only
  // here, once all members exist.
  InfoScreenTest() { keys.video = &pc.video; }

  // Reads the page as character and attribute pairs, row by row: 25 * 80 * 2 = 4000 bytes, with
  // rows and columns counted from 1. Comparing raw bytes does not depend on how a picture renders
  // a character or which attributes the legend knows.
  std::vector<uint8_t> PageBytes() const {
    std::vector<uint8_t> bytes;
    for (int row = 1; row <= pc::kScreenRows; ++row) {
      for (int column = 1; column <= pc::kScreenColumns; ++column) {
        bytes.push_back(pc.video.CharAt(row, column));
        bytes.push_back(pc.video.AttrAt(row, column));
      }
    }
    return bytes;
  }

  pc::VirtualClock clock;
  testing_support::RecordingDisplay display;
  SnapshotKeySource keys;
  pc::VirtualFileSystem files;
  testing_support::FakeCommandRunner commands;
  pc::EmulatedPc pc{clock, display, keys, files, commands};
  shell::Console console{pc};
  window::WindowStack windows{pc.video, console};
};

TEST_F(InfoScreenTest, HelpShowsItsLinesInAGrownWindowAndCloseGivesBackTheBackdrop) {
  // The expected pictures include the backdrop around the window, so it has to be there before the
  // screen opens.
  shell::PaintBackground(console);
  // Kept after painting and before the window opens, to be compared once the window has closed.
  const std::vector<uint8_t> backdrop = PageBytes();
  keys.script = {pc::KeyWord(0, ' ')};
  ShowHelp(windows, console);
  // Has to stop the test on failure, as the next lines index the first snapshot.
  ASSERT_EQ(keys.snapshots.size(), 1u);
  EXPECT_SCREEN(kHelpText, keys.snapshots[0].text);
  EXPECT_SCREEN(kInfoAttributes, keys.snapshots[0].attributes);
  // By now the help window has closed, so frame, text and shadow must all have been replaced by
  // what they covered.
  EXPECT_EQ(PageBytes(), backdrop);
  EXPECT_EQ(windows.WindowDepth(), 0);
}

TEST_F(InfoScreenTest, MakerScreenSharesTheAddressRowsOfTheHelpScreen) {
  shell::PaintBackground(console);
  const std::vector<uint8_t> backdrop = PageBytes();
  // One key for each screen, in the order they are shown: Enter closes the maker screen, Esc the
  // help screen.
  keys.script = {pc::KeyWord(0, 13), pc::KeyWord(0, 27)};
  ShowMakerInfo(windows, console);
  ShowHelp(windows, console);
  ASSERT_EQ(keys.snapshots.size(), 2u);
  EXPECT_SCREEN(kMakerText, keys.snapshots[0].text);
  EXPECT_SCREEN(kInfoAttributes, keys.snapshots[0].attributes);
  // Checked after both screens, so something left behind by either one would show.
  EXPECT_EQ(PageBytes(), backdrop);
  // Screen rows 13 to 15 hold the maker's name and address on both screens.
  const auto rows_13_to_15 = [](const std::string& text) {
    // Index 12 is row 13, and the end at 15 is exclusive, which gives rows 13, 14 and 15. The text
    // must have at least 15 lines for the range to be valid.
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return std::vector<std::string>(rows.begin() + 12, rows.begin() + 15);
  };
  EXPECT_EQ(rows_13_to_15(keys.snapshots[0].text), rows_13_to_15(keys.snapshots[1].text));
}

TEST_F(InfoScreenTest, StartupNoticePaintsTheBackdropFirstAndLeavesItBehind) {
  // Dirties the page in grey on black first, and leaves out the call that paints the backdrop: the
  // pictures can match only if the notice paints the whole page itself.
  console.SetColor(7, 0);
  console.Write("whatever the screen showed before");
  // F10 has no character, just a scan code, so this also shows that an extended key ends the
  // notice.
  keys.script = {pc::KeyWord(shell::kScanF10, 0)};
  ShowStartupNotice(windows, console);
  ASSERT_EQ(keys.snapshots.size(), 1u);
  EXPECT_SCREEN(kNoticeText, keys.snapshots[0].text);
  EXPECT_SCREEN(kNoticeAttributes, keys.snapshots[0].attributes);

  // There was no backdrop before the notice to compare with, so a second machine on which nothing
  // but the backdrop was painted supplies the expected page.
  testing_support::TestMachine bare;
  shell::Console bare_console{bare.pc};
  shell::PaintBackground(bare_console);
  EXPECT_SCREEN(ScreenText(bare.pc.video), ScreenText(pc.video));
  EXPECT_SCREEN(AttributePicture(bare.pc.video, SnapshotKeySource::kLegend),
                AttributePicture(pc.video, SnapshotKeySource::kLegend));
}

TEST_F(InfoScreenTest, AnyKeyClosesAScreenAndIsConsumedWhole) {
  // Mixes keys that carry a character (Esc, Enter, a) with extended ones whose character byte is 0
  // (Up, F1, F10), since a reader that takes the two halves apart could leave half a key behind.
  const uint16_t keys_to_try[] = {
      pc::KeyWord(1, 27),
      pc::KeyWord(28, 13),
      pc::KeyWord(shell::kScanUp, 0),
      pc::KeyWord(59, 0),  // F1
      pc::KeyWord(shell::kScanF10, 0),
      pc::KeyWord(30, 'a'),
  };
  for (const uint16_t key : keys_to_try) {
    keys.script = {key};
    // Without this the count would grow with each key tried, and the check for one snapshot would
    // hold for the first key alone.
    keys.snapshots.clear();
    ShowHelp(windows, console);
    // The key word is printed in hex to tell which key failed: F1, scan code 59 with character 0,
    // shows as 3b00.
    EXPECT_EQ(keys.snapshots.size(), 1u) << std::hex << key;
    EXPECT_TRUE(pc.keyboard.Buffer().Empty()) << std::hex << key;
    EXPECT_EQ(windows.WindowDepth(), 0);
  }
}

TEST_F(InfoScreenTest, KeyTypedWhileTheWindowGrowsEndsTheWaitAtOnce) {
  shell::PaintBackground(console);
  const std::vector<uint8_t> backdrop = PageBytes();
  // Both keys are in the buffer before the screen opens, and the script stays empty. If the screen
  // discarded waiting keys, it would have to wait, and the key source would take a snapshot and
  // throw.
  pc.keyboard.Buffer().Push(pc::KeyWord(shell::kScanF10, 0));
  pc.keyboard.Buffer().Push(pc::KeyWord(45, 'x'));
  ShowMakerInfo(windows, console);
  EXPECT_TRUE(keys.snapshots.empty());  // never had to wait
  // Only the first key closed the screen; the one typed after it is still waiting.
  ASSERT_EQ(pc.keyboard.Buffer().Count(), 1);
  // Peek leaves the key in place; its value shows that the keys were taken in the order typed, F10
  // first.
  EXPECT_EQ(pc.keyboard.Buffer().Peek(), pc::KeyWord(45, 'x'));
  EXPECT_EQ(PageBytes(), backdrop);
}

TEST_F(InfoScreenTest, ScreensLeaveTheStackAsDeepAsTheyFoundIt) {
  // Stands for a window that is already open when a screen is shown. Its top row, 10, differs from
  // row 2, where the help and maker windows start, so the last check can tell which window is
  // current.
  windows.OpenWindow(10, 10, 5, 20, 0x1F, 2, 2, 1);
  keys.script = {pc::KeyWord(0, ' '), pc::KeyWord(0, ' ')};
  ShowHelp(windows, console);
  ShowMakerInfo(windows, console);
  // A depth of 1 alone would not show which window was closed, so the top row of the one left is
  // checked as well.
  EXPECT_EQ(windows.WindowDepth(), 1);
  EXPECT_EQ(windows.Current().Top, 10);
}

}  // namespace
}  // namespace browser
