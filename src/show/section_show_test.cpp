/*
 * Runs ShowScreens on files held in memory and compares the text it returns. The tests cover a
 * single window, a cascade of windows, the pages of the browser and runs that end in an error.
 * Each test fills its own directory with just the files its screens need, so a file left out is
 * itself a case.
 */
#include "show/section_show.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resume/file_names.h"
#include "support/expected_screens.h"
#include "support/virtual_file_system.h"

namespace show {
namespace {

using testing_support::BackdropWithRows;
using testing_support::BrowserScreen;

// ShowScreens starts every heading with a line break, so expected screens can be joined with
// nothing between them.
std::string Heading(std::string_view what) {
  return "\n" + std::string(what) + ":\n";
}

TEST(SectionShow, PrintsTheWindowThePersonalScreenShows) {
  testing_support::VirtualFileSystem directory;
  directory.Create("RESUME$.PER",
                   "Applicant Name\r\n100 Main Street\r\nAnytown\r\nNY\r\n10001\r\n555-0100\r\n"
                   "555-0199\r\n");
  EXPECT_EQ(
      ShowScreens(directory, resume::ResumePart::kPersonal),
      Heading("Personal Data, window 1 of 1") +
          BackdropWithRows(
              5, {"         ╓─Personal Information─────────────────╖",
                  "   .♦.   ║                                      ║   .♦.       .♦.       .♦.",
                  "         ║            Applicant Name            ║",
                  "         ║            100 Main Street           ║",
                  "         ║              Anytown, NY             ║",
                  "   .♦.   ║                 10001                ║   .♦.       .♦.       .♦.",
                  "         ║              H. 555-0100             ║",
                  "         ║              W. 555-0199             ║",
                  "         ║                                      ║",
                  "   .♦.   ╙─ Quilx / Vitae Works Viewer──────────╜   .♦.       .♦.       .♦."}));
}

TEST(SectionShow, PrintsEveryWindowOfACascade) {
  testing_support::VirtualFileSystem directory;
  // Each file has its own name as its first line, which lets the end of the test tell whose text a
  // window shows.
  for (const std::string_view name : resume::kWorkFiles) {
    directory.Create(name, std::string(name) + "\n1988\n1992\nAnytown\nNY\nAnalyst\na\nb\nc\nd\n");
  }
  const std::string shown = ShowScreens(directory, resume::ResumePart::kWork);
  for (int window = 1; window <= 4; ++window) {
    const std::string heading =
        Heading("Work Experience, window " + std::to_string(window) + " of 4");
    EXPECT_NE(shown.find(heading), std::string::npos) << heading;
  }
  // The last window lies over the other three, each two rows lower and two columns further
  // right than the one before, whose top-left corners still show.
  std::vector<std::string> rows;
  // The last ":\n" closes the last heading, so what follows it is the fourth screen alone. This
  // holds as long as no row of that screen ends in a colon.
  const std::string last = shown.substr(shown.rfind(":\n") + 2);
  // Counts on the text ending in a line break: the step after the last row then lands on
  // last.size() and ends the loop.
  for (size_t at = 0; at < last.size(); at = last.find('\n', at) + 1)
    rows.push_back(last.substr(at, last.find('\n', at) - at));
  ASSERT_EQ(rows.size(), 25u);
  // find gives a byte offset, which equals the column here because single-byte characters come
  // before the corner. The rows below begin with the border of window 1, whose characters take
  // three bytes each in UTF-8, so there only the presence of the title is checked.
  EXPECT_EQ(rows[1].find("╓─Work Information 1"), 3u);
  EXPECT_NE(rows[3].find("╓─Work Information 2"), std::string::npos);
  EXPECT_NE(rows[5].find("╓─Work Information 3"), std::string::npos);
  EXPECT_NE(rows[7].find("╓─Work Information 4"), std::string::npos);
  // The text begins two rows below the title, after the frame and an empty row: 7 + 2 = 9.
  EXPECT_NE(rows[9].find("resume$.wk4"), std::string::npos);
}

TEST(SectionShow, PrintsAllFivePagesOfTheBrowser) {
  testing_support::VirtualFileSystem directory;
  // Three lines fill only part of the first page, yet all five pages are shown, the other four
  // empty and with the help text for their place.
  directory.Create("asc$.dat", "APPLICANT NAME\n\nOBJECTIVE\n");
  EXPECT_EQ(
      ShowScreens(directory, resume::ResumePart::kWhole),
      Heading("Browse Resume, page 1 of 5") +
          BrowserScreen(testing_support::kFirstPageHelp, {"APPLICANT NAME", "", "OBJECTIVE"}) +
          Heading("Browse Resume, page 2 of 5") +
          BrowserScreen(testing_support::kMiddlePageHelp, {}) +
          Heading("Browse Resume, page 3 of 5") +
          BrowserScreen(testing_support::kMiddlePageHelp, {}) +
          Heading("Browse Resume, page 4 of 5") +
          BrowserScreen(testing_support::kMiddlePageHelp, {}) +
          Heading("Browse Resume, page 5 of 5") +
          BrowserScreen(testing_support::kLastPageHelp, {}));
}

TEST(SectionShow, AScreenThatWouldEndTheViewerSaysWith) {
  testing_support::VirtualFileSystem directory;
  // Two lines only, so reading the third fails before the first wait. That is why no heading comes
  // before the message.
  directory.Create("resume$.ref", "Ref One\r\n1 First Street\r\n");
  EXPECT_EQ(ShowScreens(directory, resume::ResumePart::kReferences),
            "\nReferences ends the viewer with Error 62: input past end of file in resume$.ref, "
            "line 3\n");
  // The same directory has no asc$.dat, so the browser fails before it shows a page.
  EXPECT_EQ(ShowScreens(directory, resume::ResumePart::kWhole),
            "\nBrowse Resume ends the viewer with Error 53: file not found in asc$.dat\n");
}

}  // namespace
}  // namespace show
