// The program within hard limits: a 64 KiB stack, files far too large to read (or that say
// nothing of their size), and a terminal type that goes away before the first draw. Each ends
// as documented, the terminal as it was found.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "e2e/career_fixtures.h"
#include "e2e/program_tour.h"
#include "e2e/pty_session.h"

namespace e2e {
namespace {

// What follows the report on a file that is too large.
std::string TooLarge(const std::string& file) {
  return "career-reader: " + file + " is too large: the program reads files of less than 16 MiB\n";
}

// The line after a report on a resume file that points to the checker.
const std::string kCheckSuggestion =
    "career-reader: to see every problem in the resume's files, with its line and what to do, "
    "run: career-reader --check\n";

TEST(Limits, RunsOnA64KiBStack) {
  TemporaryDirectory resume;
  CopySampleResume(resume.Path());
  SessionOptions options = CareerReaderIn(resume.Path());
  options.command = {"/bin/sh", "-c", "ulimit -s 64 && exec \"$0\"", CAREER_BINARY};
  PtySession session(options);
  ASSERT_TRUE(ReachMainMenu(session));
  ASSERT_TRUE(ReachBrowser(session));
  session.SendKeys(std::string(kPgDnKey) + std::string(kF10Key));
  ASSERT_TRUE(WaitForMainMenuOn(session, 2));
  session.SendKeys(std::string(kUpKey) + std::string(kUpKey) + std::string(kEnterKey));
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_TRUE(session.Exit()->exited && session.Exit()->code == 0) << session.Exit()->Describe();
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

struct HugeFile {
  const char* name;
  const char* file;
  const char* link_to;  // a link to this, or else a sparse file of `size` bytes
  off_t size;
};

void PrintTo(const HugeFile& huge, std::ostream* out) {
  *out << huge.name;
}

const HugeFile kHugeFiles[] = {
    {"SettingsOf4GiB", "resume$.cfg", nullptr, off_t{4} << 30},
    {"SettingsOf20GiB", "resume$.cfg", nullptr, off_t{20} << 30},
    {"SettingsThatSayNothingOfTheirSize", "resume$.cfg", "/proc/self/pagemap", 0},
    {"SettingsOfExactly16MiB", "resume$.cfg", nullptr, off_t{16} << 20},
};

class HugeSettingsFile : public ::testing::TestWithParam<HugeFile> {};

// Read before the first draw: the report reaches stderr only, and promptly.
TEST_P(HugeSettingsFile, IsError7NamingItAtOnce) {
  const HugeFile& huge = GetParam();
  TemporaryDirectory resume;
  CopySampleResume(resume.Path());
  const std::filesystem::path path = resume.Path() / huge.file;
  std::filesystem::remove(path);
  if (huge.link_to != nullptr) {
    std::filesystem::create_symlink(huge.link_to, path);
  } else {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, huge.size), 0);
    ::close(fd);
  }
  PtySession session(CareerReaderIn(resume.Path()));
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_TRUE(session.Exit()->exited && session.Exit()->code == 7) << session.Exit()->Describe();
  EXPECT_EQ(session.Stderr(), "Error 7: out of memory in " + std::string(huge.file) + "\n" +
                                  TooLarge(huge.file) + kCheckSuggestion);
  EXPECT_EQ(session.RawOutput(), "");
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

INSTANTIATE_TEST_SUITE_P(Files, HugeSettingsFile, ::testing::ValuesIn(kHugeFiles),
                         ::testing::PrintToStringParamName());

TEST(Limits, AHugeSectionFileIsReportedOnTheScreenAsError7) {
  TemporaryDirectory resume;
  CopySampleResume(resume.Path());
  const std::filesystem::path path = resume.Path() / "resume$.per";
  std::filesystem::remove(path);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{20} << 30), 0);
  ::close(fd);
  PtySession session(CareerReaderIn(resume.Path()));
  ASSERT_TRUE(ReachMainMenu(session));
  session.SendKeys(std::string(kEnterKey));
  ASSERT_TRUE(session.WaitForScreen(
      "the section submenu", [](const Screen& s) { return ScreenShows(s, "[ Work on Resume ]"); }));
  session.SendKeys(std::string(kEnterKey));
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_TRUE(session.Exit()->exited && session.Exit()->code == 7) << session.Exit()->Describe();
  EXPECT_EQ(session.Stderr(),
            "Error 7: out of memory in resume$.per\n" + TooLarge("resume$.per") + kCheckSuggestion);
  EXPECT_TRUE(ScreenShows(session.CurrentScreen(), "Error 7: out of memory in resume$.per"));
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

// The terminal type is checked at the start; taking the terminal over at the first draw reads
// it again. A type gone by then is reported as one that cannot be used.
// The terminal's description is read once, at the start: one that is gone by the first draw
// leaves the program as it was.
TEST(Limits, ATerminalTypeGoneBeforeTheFirstDrawLeavesTheProgramDrawing) {
  TemporaryDirectory resume;
  TemporaryDirectory terminfo;
  CopySampleResume(resume.Path());
  std::filesystem::path system_entry;
  for (const char* directory : {"/lib/terminfo", "/usr/share/terminfo", "/usr/lib/terminfo"}) {
    if (std::filesystem::exists(std::filesystem::path(directory) / "x" / "xterm-256color"))
      system_entry = std::filesystem::path(directory) / "x" / "xterm-256color";
  }
  if (system_entry.empty()) GTEST_SKIP() << "no terminfo entry for xterm-256color to copy";
  std::filesystem::create_directories(terminfo.Path() / "c");
  const std::filesystem::path entry = terminfo.Path() / "c" / "career-test-terminal";
  std::filesystem::copy_file(system_entry, entry);
  SessionOptions options = CareerReaderIn(resume.Path());
  options.term = "career-test-terminal";
  options.extra_environment = {"TERMINFO=" + terminfo.Path().string()};
  PtySession session(options);
  ASSERT_TRUE(Reach(session, Place::kStartUpPause));
  std::filesystem::remove(entry);
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForScreen(
      "the main menu", [](const Screen& s) { return ScreenShows(s, "[ Main Menu ]"); }));
}

}  // namespace
}  // namespace e2e
