/*
 * Drives the help, maker and start-up notice screens on an emulated test machine and compares
 * them, row by row, with pictures of the text and of the colour attributes. A screen function
 * returns only after it has had a key, so each test queues its keys first. The scripted key source
 * takes a snapshot when a screen has to wait for a key, which is how a test sees a window that is
 * already closed when the call returns. What is left on the video page and on the window stack is
 * then checked directly.
 */
#include "notices/information_screens.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/expected_screens.h"
#include "support/screen_picture.h"
#include "support/test_machine.h"

namespace notices {
namespace {

using testing_support::AttributePicture;
using testing_support::kInfoScreenLegend;
using testing_support::PageBytes;
using testing_support::Picture;
using testing_support::ReplaceRows;
using testing_support::ScreenText;
using testing_support::StartupNoticeAttributes;
using testing_support::StartupNoticePicture;
using Snapshot = testing_support::ScriptedKeySource::Snapshot;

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
// The w cells are the window of kHelpLayout: top 2 and height 18 give rows 2 to 19, left 4 and
// width 74 give columns 4 to 77. The s cells are that rectangle moved two columns left and one row
// down, rows 3 to 20 and columns 2 to 75, visible only where the window does not cover them. A
// change to the layout has to be carried into these rows and into the text pictures.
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

// The maker screen differs from the help screen only in its caption and the lines above the
// address.
const std::string kMakerText =
    ReplaceRows(kHelpText, 2,
                {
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
                });

// Gives each test a fresh machine with an empty window stack, and short names for the parts of it
// that the tests use.
class InfoScreenTest : public ::testing::Test {
 protected:
  // The legend turns attributes into the letters of the expected pictures, so it has to be set
  // before a screen takes its first snapshot.
  InfoScreenTest() { machine_.WatchScreen(kInfoScreenLegend); }

  // Declared first because members are initialised in order of declaration, and the references
  // below bind to parts of this object.
  testing_support::TestMachine machine_;
  pc::VideoAdapter& video_ = machine_.pc.video;
  console::Console& console_ = machine_.console;
  window::WindowStack& windows_ = machine_.windows;
  // A reference, not a copy: snapshots taken later in a test show up here, and ForgetSnapshots
  // empties it.
  const std::vector<Snapshot>& seen_ = machine_.keys.Snapshots();
};

TEST_F(InfoScreenTest, HelpShowsItsLinesInAGrownWindowAndCloseGivesBackTheBackdrop) {
  console::PaintBackground(console_);
  // Taken before the window opens, so that the comparison after the call proves that closing put
  // back what the window and its shadow had covered.
  const std::vector<uint8_t> backdrop = PageBytes(video_);
  machine_.Type({pc::KeyWord(0, ' ')});
  ShowHelp(windows_);
  // An assertion that stops the test, since seen_[0] below would be out of range if no snapshot
  // had been taken.
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_SCREEN(kHelpText, seen_[0].text);
  EXPECT_SCREEN(kInfoAttributes, seen_[0].attributes);
  EXPECT_EQ(PageBytes(video_), backdrop);
  EXPECT_EQ(windows_.WindowDepth(), 0);
}

TEST_F(InfoScreenTest, MakerScreenSharesTheAddressRowsOfTheHelpScreen) {
  console::PaintBackground(console_);
  const std::vector<uint8_t> backdrop = PageBytes(video_);
  // One key for each screen: Enter closes the first and Esc the second. Each wait takes a single
  // key, hence two snapshots.
  machine_.Type({pc::KeyWord(0, 13), pc::KeyWord(0, 27)});
  ShowMakerInfo(windows_);
  // The backdrop is not painted again in between, so the last page comparison covers both closings
  // together.
  ShowHelp(windows_);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_SCREEN(kMakerText, seen_[0].text);
  EXPECT_SCREEN(kInfoAttributes, seen_[0].attributes);
  EXPECT_EQ(PageBytes(video_), backdrop);
  // Screen rows 13 to 15 hold the maker's name and address on both screens.
  const auto rows_13_to_15 = [](const std::string& text) {
    // Rows count from 1 on the screen but from 0 in the vector, so offsets 12 up to but not
    // including 15 are rows 13 to 15. They come from address rows 11 to 13 of the table, added to
    // the window's top of 2. The text must have at least 15 lines for these iterators to be valid.
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return std::vector<std::string>(rows.begin() + 12, rows.begin() + 15);
  };
  EXPECT_EQ(rows_13_to_15(seen_[0].text), rows_13_to_15(seen_[1].text));
}

TEST_F(InfoScreenTest, StartupNoticePaintsTheBackdropFirstAndLeavesItBehind) {
  // Puts text on the screen that the notice must paint over. Had it only opened and closed its
  // window, this line would be there again afterwards and the comparison with the bare machine
  // would fail.
  console_.SetColor(7, 0);
  console_.Write("whatever the screen showed before");
  machine_.Type({pc::KeyWord(pc::kScanF10, 0)});
  ShowStartupNotice(windows_, console_);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_SCREEN(StartupNoticePicture(), seen_[0].text);
  EXPECT_SCREEN(StartupNoticeAttributes(), seen_[0].attributes);

  // A second machine with nothing but the backdrop painted serves as the reference, because here
  // the backdrop is painted inside the call and cannot be captured beforehand.
  testing_support::TestMachine bare;
  console::PaintBackground(bare.console);
  EXPECT_SCREEN(ScreenText(bare.pc.video), ScreenText(video_));
  EXPECT_SCREEN(AttributePicture(bare.pc.video, kInfoScreenLegend),
                AttributePicture(video_, kInfoScreenLegend));
}

TEST_F(InfoScreenTest, AnyKeyClosesAScreenAndIsConsumedWhole) {
  // A key word holds a scan code and a character. The arrow and function keys have character 0 and
  // are known by their scan code alone, so the list mixes both kinds to show that neither leaves a
  // second half behind in the buffer.
  const uint16_t keys_to_try[] = {
      pc::KeyWord(1, 27),           pc::KeyWord(28, 13),
      pc::KeyWord(pc::kScanUp, 0),  pc::KeyWord(59, 0),  // F1
      pc::KeyWord(pc::kScanF10, 0), pc::KeyWord(30, 'a'),
  };
  for (const uint16_t key : keys_to_try) {
    machine_.Type({key});
    // Without this the snapshots would add up from key to key, and the count of 1 would hold for
    // the first key only.
    machine_.keys.ForgetSnapshots();
    ShowHelp(windows_);
    EXPECT_EQ(seen_.size(), 1u) << std::hex << key;
    EXPECT_TRUE(machine_.pc.keyboard.Buffer().Empty()) << std::hex << key;
    EXPECT_EQ(windows_.WindowDepth(), 0);
  }
}

TEST_F(InfoScreenTest, KeyTypedWhileTheWindowGrowsEndsTheWaitAtOnce) {
  console::PaintBackground(console_);
  const std::vector<uint8_t> backdrop = PageBytes(video_);
  // Pushed straight into the keyboard buffer instead of being scripted, so both keys are already
  // there when the screen comes to wait. The screen takes F10 and returns, and 'x' stays for
  // whoever reads next.
  machine_.pc.keyboard.Buffer().Push(pc::KeyWord(pc::kScanF10, 0));
  machine_.pc.keyboard.Buffer().Push(pc::KeyWord(45, 'x'));
  ShowMakerInfo(windows_);
  EXPECT_TRUE(seen_.empty());  // never had to wait
  // Only the first key closed the screen; the one typed after it is still waiting.
  ASSERT_EQ(machine_.pc.keyboard.Buffer().Count(), 1);
  EXPECT_EQ(machine_.pc.keyboard.Buffer().Peek().key, pc::KeyWord(45, 'x'));
  EXPECT_EQ(PageBytes(video_), backdrop);
}

TEST_F(InfoScreenTest, ScreensLeaveTheStackAsDeepAsTheyFoundIt) {
  // A window that is already open, so the depth to return to is 1 and not 0.
  windows_.OpenWindow(10, 10, 5, 20,
                      {0x1F, window::FrameKind::kDouble, window::ShadowSide::kRight,
                       window::WindowGrowth::kFromCentre});
  machine_.Type({pc::KeyWord(0, ' '), pc::KeyWord(0, ' ')});
  ShowHelp(windows_);
  ShowMakerInfo(windows_);
  EXPECT_EQ(windows_.WindowDepth(), 1);
  // The depth alone would not tell which window is left. The information screens have their top at
  // row 2, so a top of 10 shows that it is the one opened here.
  EXPECT_EQ(windows_.Current().Top, 10);
}

}  // namespace
}  // namespace notices
