/*
 * Runs the browser against a simulated machine: a test creates "asc$.dat", queues its keys, calls
 * BrowseResume and then checks what was recorded while the browser waited for keys. Both file and
 * keys must be in place before that call, because the file is read on entry and the call returns
 * on F10, which therefore ends the key scripts. One snapshot is taken per wait, so snapshot 0 is
 * the screen before any key and snapshot n the screen after n keys. Leaving clears the screen and
 * empties the table, so state that exists during a browse is copied out through the
 * before_each_key hook.
 */
#include "browser/resume_browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/run_time_error.h"
#include "support/expected_screens.h"
#include "support/screen_picture.h"
#include "support/test_machine.h"

namespace browser {
namespace {

using testing_support::BrowserRow;
using testing_support::BrowserScreen;
using testing_support::Character;
using testing_support::Extended;
using testing_support::kBrowserBottom;
using testing_support::kBrowserSide;
using testing_support::kBrowserTop;
using testing_support::kFirstPageHelp;
using testing_support::kLastPageHelp;
using testing_support::kMiddlePageHelp;
using testing_support::Picture;
using testing_support::ReplaceRows;
using testing_support::ScreenText;
using Snapshot = testing_support::ScriptedKeySource::Snapshot;

// The base class is constructed before the browser member, so the files and the console that the
// browser keeps references to already exist when it is built.
struct BrowserMachine : testing_support::TestMachine {
  BrowserMachine() { WatchScreen(); }

  ResumeBrowser browser{pc.files, console};
};

// The last line gets a line end too, and a count of 0 gives an empty string.
std::string NumberedLines(int count, std::string_view line_end = "\r\n") {
  std::string text;
  for (int n = 1; n <= count; ++n) text += "Line " + std::to_string(n) + std::string(line_end);
  return text;
}

// Both ends are included: 16 and 20 give five texts. A first above last gives none.
std::vector<std::string> LineTexts(int first, int last) {
  std::vector<std::string> texts;
  for (int n = first; n <= last; ++n) texts.push_back("Line " + std::to_string(n));
  return texts;
}

TEST(ResumeBrowserTest, TwentyLineFileFillsPageOneAndPartOfPageTwo) {
  BrowserMachine machine;
  machine.files.Create("asc$.dat", NumberedLines(20));
  // Four PgDn from page 1 reach page 5, so the five waits see the five pages once each.
  machine.keys.AddExtended(pc::kScanPgDn, 4);
  machine.keys.AddExtended(pc::kScanF10);
  // Configured colours of some other kind are current when the browser starts.
  machine.console.SetColor(14, 1);
  machine.browser.BrowseResume();

  const std::vector<Snapshot>& pages = machine.keys.Snapshots();
  // An ASSERT, because the indexing below would run past the vector if a wait were missing.
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_SCREEN(Picture({kBrowserTop,           kBrowserSide,
                         BrowserRow("Line 1"),  BrowserRow("Line 2"),
                         BrowserRow("Line 3"),  BrowserRow("Line 4"),
                         BrowserRow("Line 5"),  BrowserRow("Line 6"),
                         BrowserRow("Line 7"),  BrowserRow("Line 8"),
                         BrowserRow("Line 9"),  BrowserRow("Line 10"),
                         BrowserRow("Line 11"), BrowserRow("Line 12"),
                         BrowserRow("Line 13"), BrowserRow("Line 14"),
                         BrowserRow("Line 15"), kBrowserSide,
                         kBrowserSide,          kBrowserSide,
                         kBrowserBottom,        "",
                         kFirstPageHelp}),
                pages[0].text);
  EXPECT_SCREEN(BrowserScreen(kMiddlePageHelp, LineTexts(16, 20)), pages[1].text);
  EXPECT_SCREEN(BrowserScreen(kMiddlePageHelp, {}), pages[2].text);
  EXPECT_SCREEN(BrowserScreen(kMiddlePageHelp, {}), pages[3].text);
  EXPECT_SCREEN(BrowserScreen(kLastPageHelp, {}), pages[4].text);
}

TEST(ResumeBrowserTest, SixtyFourLineFileShowsLines61To63OnTheLastPageAndLine64Nowhere) {
  BrowserMachine machine;
  machine.files.Create("asc$.dat", NumberedLines(64));
  machine.keys.AddExtended(pc::kScanPgDn, 4);
  machine.keys.AddExtended(pc::kScanF10);
  std::string line_64;
  // Copied during the waits, since the table is empty again once BrowseResume returns.
  machine.keys.before_each_key = [&] { line_64 = machine.browser.ResumeLines()[64]; };
  machine.browser.BrowseResume();

  const std::vector<Snapshot>& pages = machine.keys.Snapshots();
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_SCREEN(BrowserScreen(kMiddlePageHelp, LineTexts(46, 60)), pages[3].text);
  EXPECT_SCREEN(BrowserScreen(kLastPageHelp, LineTexts(61, 63)), pages[4].text);
  EXPECT_EQ(line_64, "Line 64");
}

TEST(ResumeBrowserTest, EverythingIsBrightWhiteOnMagentaWithTheCursorShownAtRow3Column3) {
  BrowserMachine machine;
  machine.files.Create("asc$.dat", NumberedLines(20));
  machine.keys.AddExtended(pc::kScanF10);
  machine.console.SetColor(14, 1);
  std::string attributes;
  machine.keys.before_each_key = [&] {
    // Background 5 in the high four bits and foreground 15 in the low four give 0x5F; the 14 on 1
    // set above would give 0x1E. The picture has to be taken during the wait, because the screen
    // cleared on leaving has the same attribute and would prove nothing about the page.
    attributes = testing_support::AttributePicture(machine.pc.video, {{0x5F, 'W'}});
  };
  machine.browser.BrowseResume();

  EXPECT_SCREEN(testing_support::FilledPicture('W'), attributes);
  const Snapshot& first = machine.keys.Snapshots().at(0);
  EXPECT_EQ(first.row, 3);
  EXPECT_EQ(first.column, 3);
  EXPECT_TRUE(first.cursor_visible);
}

// The keys leave out F10, which the loop over the cases adds. The bells are the total for the
// whole case.
struct CursorCase {
  const char* name;
  std::vector<uint16_t> keys;
  int row;
  int column;
  int bells;
};

// The keys in then follow the repeated ones: Times(14, down, {right, enter}) is 16 keys.
std::vector<uint16_t> Times(int count, uint16_t key, std::vector<uint16_t> then = {}) {
  std::vector<uint16_t> keys(static_cast<size_t>(count), key);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

TEST(ResumeBrowserTest, CursorKeysMoveTheCursorAndRingTheBellAtTheirLimits) {
  const uint16_t home = Extended(pc::kScanHome), end = Extended(pc::kScanEnd);
  const uint16_t up = Extended(pc::kScanUp), down = Extended(pc::kScanDown);
  const uint16_t left = Extended(pc::kScanLeft), right = Extended(pc::kScanRight);
  const uint16_t enter = Character('\r');
  // A step checks just the limit it moves towards, after moving, and a breach rings the bell and
  // sets the position to that limit. Home and End place the cursor outside the arrow limits, which
  // gives the odd rows here. Home then Up goes from 2 to 1, below 3, so it lands on 3. End then
  // Down goes from 20 to 21, above 17, so it lands on 17, while End then Up rests on 19 without a
  // bell. Left on column 3 reaches 2, below 4, and so ends one column to the right.
  const std::vector<CursorCase> cases = {
      {"nothing pressed", {}, 3, 3, 0},
      {"Home", {home}, 2, 3, 0},
      {"Home then Up", {home, up}, 3, 3, 1},
      {"Home then Down", {home, down}, 3, 3, 0},
      {"End", {end}, 20, 76, 0},
      {"End then Down", {end, down}, 17, 76, 1},
      {"End then Up", {end, up}, 19, 76, 0},
      {"Down from row 19", {end, up, down}, 17, 76, 1},
      {"Down from row 18", {end, up, up, down}, 17, 76, 1},
      {"Up from row 3", {up}, 3, 3, 1},
      {"Down", {down}, 4, 3, 0},
      {"Down to row 17", Times(14, down), 17, 3, 0},
      {"Down past row 17", Times(15, down), 17, 3, 1},
      {"Left on column 3", {left}, 3, 4, 1},
      {"Left on column 4", {right, left}, 3, 4, 1},
      {"Right", {right}, 3, 4, 0},
      {"Right to column 76", Times(73, right), 3, 76, 0},
      {"Right on column 76", {end, right}, 20, 76, 1},
      {"Left from column 76", {end, left}, 20, 75, 0},
      {"Enter", {enter}, 4, 3, 0},
      {"Enter returns to column 3", {right, right, enter}, 4, 3, 0},
      {"Enter on row 17", Times(14, down, {right, enter}), 17, 3, 1},
      {"Home from the middle", {down, right, home}, 2, 3, 0},
      {"page keys keep the cursor",
       {down, right, Extended(pc::kScanPgDn), Extended(pc::kScanPgUp)},
       4,
       4,
       0},
  };
  for (const CursorCase& c : cases) {
    // A new machine for each case, so snapshots and beeps do not carry over from the one before.
    BrowserMachine machine;
    machine.files.Create("asc$.dat", NumberedLines(20));
    for (const uint16_t key : c.keys) machine.keys.Add(key);
    machine.keys.AddExtended(pc::kScanF10);
    machine.browser.BrowseResume();
    // Taken at the wait that delivers F10, when the case's own keys have all been acted on. With
    // no keys it is also the first snapshot.
    const Snapshot& last = machine.keys.Snapshots().back();
    EXPECT_EQ(last.row, c.row) << c.name;
    EXPECT_EQ(last.column, c.column) << c.name;
    EXPECT_EQ(last.beeps, c.bells) << c.name;
    EXPECT_TRUE(last.cursor_visible) << c.name;
    // Cursor keys and the bell must leave the text alone, and the one case with page keys ends on
    // page 1 again.
    EXPECT_SCREEN(machine.keys.Snapshots().front().text, last.text) << c.name;
  }
}

TEST(ResumeBrowserTest, OtherKeysDoNothingAndOnlyF10Leaves) {
  BrowserMachine machine;
  machine.files.Create("asc$.dat", NumberedLines(20));
  const std::vector<uint16_t> ignored = {
      Character('\x1b'),
      Character('a'),
      Character('Q'),
      Character('7'),
      Character(' '),
      Character('\b'),
      Character('\t'),
      Extended(59) /* F1 */,
      Extended(67) /* F9 */,
      Extended(82) /* Ins */,
      Extended(83) /* Del */,
      Extended(93) /* Shift+F10 */,
      Extended(113) /* Alt+F10 */,
      Extended(118) /* Ctrl+PgDn */,
      Extended(28),
      pc::KeyWord(68, 'D') /* a character key that shares F10's scan code */};
  for (const uint16_t key : ignored) machine.keys.Add(key);
  machine.keys.AddExtended(pc::kScanF10);
  machine.browser.BrowseResume();

  const std::vector<Snapshot>& seen = machine.keys.Snapshots();
  // 16 ignored keys and F10 make 17 waits; a key that wrongly left the browser would make the
  // count smaller.
  ASSERT_EQ(seen.size(), ignored.size() + 1);
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_SCREEN(seen[0].text, seen[i].text) << "after key " << i;
    EXPECT_EQ(seen[i].row, 3) << "after key " << i;
    EXPECT_EQ(seen[i].column, 3) << "after key " << i;
    EXPECT_EQ(seen[i].beeps, 0) << "after key " << i;
  }
}

TEST(ResumeBrowserTest, PageKeysAtEitherEndRedrawThePageWithoutABell) {
  BrowserMachine machine;
  machine.files.Create("asc$.dat", NumberedLines(64));
  machine.keys.AddExtended(pc::kScanPgUp);
  machine.keys.AddExtended(pc::kScanPgDn, 5);
  machine.keys.AddExtended(pc::kScanF10);
  // A stray mark on the screen before a page key is gone afterwards only if the page was redrawn.
  machine.keys.before_each_key = [&] {
    // The snapshot of the current wait is already stored when the hook runs, so its index is the
    // size less one and the mark does not appear in that same snapshot.
    const size_t wait = machine.keys.Snapshots().size() - 1;
    // Wait 0 comes before PgUp on page 1, and wait 5 before the fifth PgDn, when page 5 is already
    // showing. Row 22 lies between the frame and the help bar, where the page drawing writes
    // nothing, so it takes the clear at the start of a redraw to remove the mark.
    if (wait == 0 || wait == 5) machine.pc.video.SetCell(22, 1, 'X', 0x07);
  };
  machine.browser.BrowseResume();

  const std::vector<Snapshot>& seen = machine.keys.Snapshots();
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_SCREEN(BrowserScreen(kFirstPageHelp, LineTexts(1, 15)), seen[1].text);
  EXPECT_SCREEN(BrowserScreen(kLastPageHelp, LineTexts(61, 63)), seen[5].text);
  EXPECT_SCREEN(BrowserScreen(kLastPageHelp, LineTexts(61, 63)), seen[6].text);
  EXPECT_EQ(seen.back().beeps, 0);
}

TEST(ResumeBrowserTest, LeavingClearsTheScreenClosesEveryFileAndEmptiesTheTable) {
  BrowserMachine machine;
  machine.files.Create("asc$.dat", NumberedLines(20));
  machine.files.Create("resume$.cfg", "1,2,15,1\r\n");
  // Left open on purpose: the browser closes all files on entry, so the count seen while browsing
  // is 1 and not 2.
  machine.pc.files.Open("resume$.cfg");
  machine.keys.AddExtended(pc::kScanPgDn);
  machine.keys.AddExtended(pc::kScanF10);
  // Starts at a value no count can have, so a hook that never ran fails the check.
  int open_while_browsing = -1;
  machine.keys.before_each_key = [&] { open_while_browsing = machine.pc.files.OpenCount(); };
  machine.browser.BrowseResume();

  EXPECT_EQ(open_while_browsing, 1);  // its own file only
  EXPECT_EQ(machine.pc.files.OpenCount(), 0);
  EXPECT_SCREEN(Picture({}), ScreenText(machine.pc.video));
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(machine.pc.video.AttrAt(row, column), 0x5F) << row << "," << column;
    }
  }
  // The browser does not put back the colours it found; its own stay current for whoever writes
  // next.
  EXPECT_EQ(machine.console.Attribute(), 0x5F);
  // Index 0 is checked as well, since both the reserve and the clearing cover the whole table.
  for (const std::string& line : machine.browser.ResumeLines()) {
    EXPECT_EQ(line, "");
    EXPECT_GE(line.capacity(), ResumeBrowser::kLineLength);  // storage kept for the next entry
  }
}

TEST(ResumeBrowserTest, EnteringAgainReadsTheFileAfreshAndStartsOnPageOneAtRow3Column3) {
  BrowserMachine machine;
  machine.files.Create("asc$.dat", NumberedLines(20));
  machine.keys.AddExtended(pc::kScanPgDn);
  machine.keys.AddExtended(pc::kScanDown);
  machine.keys.AddExtended(pc::kScanRight);
  machine.keys.AddExtended(pc::kScanF10);
  machine.browser.BrowseResume();

  // The first browse ended on page 2 at row 4, column 4, so a page or cursor carried over would
  // show in the second one.
  machine.files.Create("asc$.dat", NumberedLines(3));
  machine.keys.AddExtended(pc::kScanPgDn);
  machine.keys.AddExtended(pc::kScanF10);
  machine.browser.BrowseResume();

  const std::vector<Snapshot>& seen = machine.keys.Snapshots();
  // Snapshots add up over both browses: 0 to 3 belong to the first, 4 and 5 to the second.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_SCREEN(BrowserScreen(kFirstPageHelp, LineTexts(1, 3)), seen[4].text);
  EXPECT_EQ(seen[4].row, 3);
  EXPECT_EQ(seen[4].column, 3);
  // Lines 16 to 20 of the longer file are gone.
  EXPECT_SCREEN(BrowserScreen(kMiddlePageHelp, {}), seen[5].text);
}

// Everything the table held while the browser was waiting for its first key.
std::vector<std::string> LinesReadFrom(std::string_view contents, int count = 8) {
  BrowserMachine machine;
  machine.files.Create("asc$.dat", contents);
  machine.keys.AddExtended(pc::kScanF10);
  std::vector<std::string> lines;
  machine.keys.before_each_key = [&] {
    const auto& table = machine.browser.ResumeLines();
    lines.assign(table.begin() + 1, table.begin() + 1 + count);
  };
  machine.browser.BrowseResume();
  return lines;
}

TEST(ResumeBrowserTest, LineFeedOnlyAndDosFilesReadAlike) {
  const std::vector<std::string> expected = {
      "APPLICANT NAME", "", "  indented\ttext  ", "", "", "last line without end", "", ""};
  // The byte 0x1A ends the text even in mid-line. The file gives six lines, and the last two
  // expected entries are table entries it never reached. The hex escape stops before the "i" of
  // "ignored"; a following letter from a to f would become part of it.
  EXPECT_EQ(LinesReadFrom("APPLICANT NAME\r\n\r\n  indented\ttext  \r\n\r\n\r\n"
                          "last line without end\x1aignored\r\n"),
            expected);
  EXPECT_EQ(LinesReadFrom("APPLICANT NAME\n\n  indented\ttext  \n\n\n"
                          "last line without end\x1aignored\n"),
            expected);
}

TEST(ResumeBrowserTest, ReadingKeeps255CharactersOfALineAndStopsAfterLine64) {
  const std::string long_line(300, 'b');
  const std::vector<std::string> lines = LinesReadFrom("first\r\n" + long_line + "\r\nnext\r\n", 3);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", std::string(255, 'b'), "next"}));

  // Well past the table's end: the rest of the file is simply not read.
  const std::vector<std::string> all = LinesReadFrom(NumberedLines(200), 64);
  EXPECT_EQ(all.back(), "Line 64");
}

TEST(ResumeBrowserTest, AWideLineRunsOverTheBorderAndTheNextLineCoversPartOfIt) {
  BrowserMachine machine;
  machine.files.Create("asc$.dat", std::string(90, 'a') + "\r\nshort\r\n");
  machine.keys.AddExtended(pc::kScanF10);
  machine.browser.BrowseResume();

  const std::string spaces(66, ' ');
  // From column 3, 78 of the 90 characters fill row 3 up to column 80 and 12 wrap to columns 1 to
  // 12 of row 4. "short" is then written at column 3 of that row, leaving two of them before it
  // and five after. With 66 spaces the right border stays in column 79.
  const std::string expected =
      ReplaceRows(BrowserScreen(kFirstPageHelp, {}), 3,
                  {"│ " + std::string(78, 'a'), "aashortaaaaa" + spaces + "│"});
  EXPECT_SCREEN(expected, machine.keys.Snapshots().at(0).text);
}

TEST(ResumeBrowserTest, EmptyFileShowsTheFrameOnEveryPage) {
  BrowserMachine machine;
  machine.files.Create("asc$.dat", "");
  machine.keys.AddExtended(pc::kScanPgDn, 4);
  machine.keys.AddExtended(pc::kScanF10);
  machine.browser.BrowseResume();

  const std::vector<Snapshot>& pages = machine.keys.Snapshots();
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_SCREEN(BrowserScreen(kFirstPageHelp, {}), pages[0].text);
  // The index counts from 0, so 1 to 3 are pages 2 to 4. Their status text depends on the page
  // number, not on what the file holds.
  for (int page = 1; page <= 3; ++page) {
    EXPECT_SCREEN(BrowserScreen(kMiddlePageHelp, {}), pages[page].text) << "page " << page + 1;
  }
  EXPECT_SCREEN(BrowserScreen(kLastPageHelp, {}), pages[4].text);
}

TEST(ResumeBrowserTest, MissingFileIsError53BeforeAnyKeyIsRead) {
  BrowserMachine machine;
  // Lets a browser that did start come back, so that the failure below is reported.
  machine.keys.AddExtended(pc::kScanF10);
  try {
    machine.browser.BrowseResume();
    ADD_FAILURE() << "the browser ran without its file";
  } catch (const pc::RunTimeError& error) {
    EXPECT_EQ(error.Number(), pc::kFileNotFound);
    EXPECT_EQ(error.File(), "asc$.dat");
  }
  EXPECT_EQ(machine.keys.Waits(), 0);
}

TEST(ResumeBrowserTest, WaitingForKeysCostsOneWaitPerKey) {
  BrowserMachine machine;
  machine.files.Create("asc$.dat", NumberedLines(64));
  machine.keys.AddExtended(pc::kScanPgDn, 3);
  machine.keys.AddExtended(pc::kScanDown, 5);
  machine.keys.Add(Character('x'));
  machine.keys.AddExtended(pc::kScanPgUp, 2);
  machine.keys.AddExtended(pc::kScanF10);
  machine.browser.BrowseResume();
  // 3 + 5 + 1 + 2 + 1 = 12: the ignored "x" costs a wait like any other key, and the loop does not
  // poll in between.
  EXPECT_EQ(machine.keys.Waits(), 12);
}

}  // namespace
}  // namespace browser
