#include "web/web_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "pc/run_time_error.h"
#include "support/scripted_page.h"

namespace web {
namespace {

using testing_support::ScriptedPage;

// A page that fetched the sample resume, but `left_out`.
void FetchSample(ScriptedPage& page, std::string_view left_out = {}) {
  for (const auto& entry : std::filesystem::directory_iterator(CAREER_SAMPLE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == left_out) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    page.AddFile(name, bytes.str());
  }
}

void TypeAll(ScriptedPage& page, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) page.Type(std::string(name));
}

TEST(RunInPage, PrintsThroughThePageAndTellsItTheEnd) {
  ScriptedPage page;
  FetchSample(page);
  // The notice, then Print Resume, then Exit Program.
  TypeAll(page, {"Enter", "ArrowDown", "ArrowDown", "Enter", "ArrowDown", "ArrowDown", "ArrowDown",
                 "ArrowDown", "Enter"});
  EXPECT_EQ(RunInPage(page), 0);
  EXPECT_EQ(page.Prints(), 1);
  ASSERT_TRUE(page.End());
  EXPECT_EQ(page.End()->status, 0);
  EXPECT_EQ(page.End()->problem, "");
  EXPECT_GT(page.FramesShown(), 0);
}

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
  EXPECT_EQ(page.End()->problem, "");
}

}  // namespace
}  // namespace web
