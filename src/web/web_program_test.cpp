/*
 * Runs the whole program against a scripted page: the sample resume's files are loaded, key and
 * pointer names are queued ahead, and RunInPage plays them to the end. The tests then read what
 * the page recorded: its status, problem text, prints, beeps and the waits it was told of. The
 * queue has to hold enough input to reach the program's end, unless running out is what the test
 * expects.
 */
#include "web/web_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "pc/narration.h"
#include "pc/run_time_error.h"
#include "pc/scripted_keys.h"
#include "support/scripted_page.h"

namespace web {
namespace {

using testing_support::ScriptedPage;

// A page that fetched the sample resume, but `left_out`.
void FetchSample(ScriptedPage& page, std::string_view left_out = {}) {
  for (const auto& entry : std::filesystem::directory_iterator(CAREER_SAMPLE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == left_out) continue;
    // Binary mode keeps line ends and other control bytes as they are on disk.
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    page.AddFile(name, bytes.str());
  }
}

void TypeAll(ScriptedPage& page, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) page.Type(std::string(name));
}

// The menu opens on the first of its 7 items, so two steps down reach Print Resume, the third, and
// four more reach Exit Program, the seventh.
TEST(RunInPage, PrintsThroughThePageAndTellsItTheEnd) {
  ScriptedPage page;
  FetchSample(page);
  // The notice, then Print Resume, then Exit Program.
  TypeAll(page, {"Enter", "ArrowDown", "ArrowDown", "Enter", "ArrowDown", "ArrowDown", "ArrowDown",
                 "ArrowDown", "Enter"});
  EXPECT_EQ(RunInPage(page), 0);
  EXPECT_EQ(page.Prints(), 1);
  // Stops the test here if no end was told, since the lines below look into it.
  ASSERT_TRUE(page.End());
  EXPECT_EQ(page.End()->status, 0);
  EXPECT_EQ(page.End()->problem, "");
  EXPECT_GT(page.FramesShown(), 0);
}

// No keys are queued, because the run must fail before it asks for one.
TEST(RunInPage, FileMissingBeforeTheFirstPictureIsThePagesProblem) {
  ScriptedPage page;
  FetchSample(page, "resume$.cfg");
  EXPECT_EQ(RunInPage(page), pc::kFileNotFound);
  ASSERT_TRUE(page.End());
  EXPECT_EQ(page.End()->status, pc::kFileNotFound);
  EXPECT_NE(page.End()->problem.find("resume$.cfg"), std::string::npos) << page.End()->problem;
}

TEST(RunInPage, FileMissingLaterIsReportedOnTheScreenNotThePage) {
  ScriptedPage page;
  FetchSample(page, "resume$.wk3");
  TypeAll(page, {"Enter", "Enter", "ArrowDown", "ArrowDown", "ArrowDown", "Enter", "Enter"});
  EXPECT_EQ(RunInPage(page), pc::kFileNotFound);
  ASSERT_TRUE(page.End());
  EXPECT_EQ(page.End()->status, pc::kFileNotFound);
  // Empty because the screen already carries the report, so the page has no need to replace it.
  EXPECT_EQ(page.End()->problem, "");
  // The report line on the screen is said as well.
  ASSERT_FALSE(page.WaitsShown().empty());
  EXPECT_EQ(page.WaitsShown().back().wait, "ended");
  EXPECT_EQ(page.WaitsShown().back().hint, "");
  EXPECT_TRUE(page.WaitsShown().back().words.starts_with("Error 53: "))
      << page.WaitsShown().back().words;
  EXPECT_NE(page.WaitsShown().back().words.find("resume$.wk3"), std::string::npos);
}

TEST(RunInPage, TapsChooseAndThePageIsToldWhatEachWaitIs) {
  ScriptedPage page;
  FetchSample(page);
  // A tap ends the notice, one chooses Print Resume (row 11) and one Exit Program (row 15).
  TypeAll(page, {"pointer press 20 70", "pointer press 11 20", "pointer press 15 20"});
  EXPECT_EQ(RunInPage(page), 0);
  EXPECT_EQ(page.Prints(), 1);
  const auto& shown = page.WaitsShown();
  // One wait for the notice, one for the menu as it opens, and one after printing, when the
  // selection stands on Print Resume.
  ASSERT_EQ(shown.size(), 3U);
  EXPECT_EQ(shown[0].wait, "any-key");
  EXPECT_EQ(shown[0].hint, pc::KeyHint(pc::Wait::kAnyKey));
  EXPECT_TRUE(shown[0].words.starts_with("Quilx\nPelorin - Vitae Works Viewer")) << shown[0].words;
  EXPECT_EQ(shown[1].wait, "menu");
  EXPECT_EQ(shown[1].hint, pc::KeyHint(pc::Wait::kMenu));
  EXPECT_EQ(shown[1].words, "Main Menu\nView Resume Sections, 1 of 7");
  // Only the chosen item is said, as the menu's title was said the time before.
  EXPECT_EQ(shown[2].words, "Print Resume, 3 of 7");
}

TEST(RunInPage, ResumeBrowserIsShownAsPagesAndItsBellReachesThePage) {
  ScriptedPage page;
  FetchSample(page);
  TypeAll(page, {"Enter", "ArrowDown", "Enter", "ArrowUp", "ArrowRight", "PageDown", "F10"});
  // After F10 the program is back at the menu with no keys left. KeysRanOut is not a run-time
  // error of the program, so RunCareerReader lets it through and the test sees it.
  EXPECT_THROW(RunInPage(page), pc::KeysRanOut);
  const auto& shown = page.WaitsShown();
  // The notice, the menu, its second item, page 1, page 2 and the menu again. ArrowUp and
  // ArrowRight add none.
  ASSERT_EQ(shown.size(), 6U);
  EXPECT_EQ(shown[3].wait, "pages");
  EXPECT_TRUE(shown[3].words.starts_with("Display Resume, page 1 of 5\n")) << shown[3].words;
  // The cursor moving on the page changed nothing the page shows; the next page is said.
  EXPECT_TRUE(shown[4].words.starts_with("Display Resume, page 2 of 5\n")) << shown[4].words;
  EXPECT_EQ(shown[5].wait, "menu");
  // Up from the first text row rings the browser's bell.
  EXPECT_EQ(page.Beeps(), 1);
}

}  // namespace
}  // namespace web
