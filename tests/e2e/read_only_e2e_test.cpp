// The viewer never writes: a tour of every screen (the notice, both menus, every section window,
// every page of the browser, help, about, a print and the shell) leaves the resume's directory
// exactly as it was (names, sizes, contents, modification times), and at every stop no regular
// file the program holds open is open for writing.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "e2e/career_fixtures.h"
#include "e2e/program_tour.h"
#include "e2e/pty_session.h"

namespace e2e {
namespace {

// The regular files the process holds open, each with the flags it was opened with.
struct OpenFile {
  std::string path;
  int flags;
};

std::vector<OpenFile> OpenRegularFiles(pid_t pid) {
  std::vector<OpenFile> files;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(fds, ignored)) {
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    std::ifstream fdinfo("/proc/" + std::to_string(pid) + "/fdinfo/" +
                         entry.path().filename().string());
    int flags = -1;
    for (std::string line; std::getline(fdinfo, line);) {
      if (line.rfind("flags:", 0) == 0) flags = std::stoi(line.substr(6), nullptr, 8);
    }
    files.push_back({std::filesystem::read_symlink(entry.path(), ignored).string(), flags});
  }
  return files;
}

class ReadOnlyTour : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/proc/self/fdinfo")) GTEST_SKIP() << "needs /proc";
    CopySampleResume(resume_.Path());
    const std::filesystem::path stub = stubs_.Path() / "interpreter";
    std::ofstream(stub) << "#!/bin/sh\n"
                           "if [ \"$1\" = -c ]; then echo printed; exit 0; fi\n"
                           "printf 'stub$ '\n"
                           "read line\n";
    ::chmod(stub.c_str(), 0755);
    options_ = CareerReaderIn(resume_.Path());
    options_.comspec = stub.string();
  }

  // Waits for `text`, then looks at what the program holds open.
  void Stop(PtySession& session, std::string_view text) {
    ASSERT_TRUE(session.WaitForScreen(std::string(text),
                                      [&](const Screen& s) { return ScreenShows(s, text); }));
    for (const OpenFile& file : OpenRegularFiles(session.Pid())) {
      seen_open_.insert(file.path);
      EXPECT_EQ(file.flags & O_ACCMODE, O_RDONLY)
          << file.path << " open with flags 0" << std::oct << file.flags << " at " << text;
    }
    ++stops_;
  }

  void Keys(PtySession& session, std::string_view keys, int times = 1) {
    for (int i = 0; i < times; ++i) session.SendKeys(keys);
  }

  TemporaryDirectory resume_;
  TemporaryDirectory stubs_;
  SessionOptions options_;
  std::set<std::string> seen_open_;
  int stops_ = 0;
};

TEST_F(ReadOnlyTour, EveryScreenLeavesTheDirectoryAsItWasAndOpensNothingForWriting) {
  const std::string before = DirectoryListing(resume_.Path());
  PtySession session(options_);
  Stop(session, "Hit any key to continue...");
  ASSERT_TRUE(ReachMainMenu(session));
  Stop(session, "[ Main Menu ]");

  Keys(session, kEnterKey);
  Stop(session, "[ Work on Resume ]");
  const std::vector<std::vector<std::string_view>> sections = {
      {"Personal Information"},
      {"Objective Information "},
      {"Education Information 1", "Education Information 2"},
      {"Work Information 1", "Work Information 2", "Work Information 3", "Work Information 4"},
      {"Reference Information 1", "Reference Information 2"},
  };
  for (size_t section = 0; section < sections.size(); ++section) {
    if (section > 0) Keys(session, kDownKey);
    Keys(session, kEnterKey);
    for (const std::string_view caption : sections[section]) {
      Stop(session, caption);
      Keys(session, " ");
    }
    Stop(session, "[ Work on Resume ]");
  }
  Keys(session, kDownKey);
  Keys(session, kEnterKey);
  ASSERT_TRUE(WaitForMainMenuOn(session, 6));

  Keys(session, kUpKey, 4);
  Keys(session, kEnterKey);
  Stop(session, "Top of File");
  for (int page = 2; page <= 5; ++page) {
    Keys(session, kPgDnKey);
    Stop(session, page < 5 ? "PgUp or PgDn" : "Bottom of File");
  }
  Keys(session, kF10Key);
  ASSERT_TRUE(WaitForMainMenuOn(session, 2));

  Keys(session, kDownKey, 2);
  Keys(session, kEnterKey);
  Stop(session, "With the cursor keys");
  Keys(session, "q");
  ASSERT_TRUE(WaitForMainMenuOn(session, 4));
  Keys(session, kDownKey);
  Keys(session, kEnterKey);
  ASSERT_TRUE(session.WaitForScreen("the about screen",
                                    [](const Screen& s) { return MainMenuItem(s) == 0; }));
  Stop(session, "Hit any key to continue");
  Keys(session, kEnterKey);
  ASSERT_TRUE(WaitForMainMenuOn(session, 5));

  Keys(session, kUpKey, 2);
  Keys(session, kEnterKey);
  ASSERT_TRUE(WaitForMainMenuOn(session, 3));
  Stop(session, "printed");
  Keys(session, kDownKey, 3);
  Keys(session, kEnterKey);
  Stop(session, "stub$ ");
  Keys(session, "exit\r");
  ASSERT_TRUE(WaitForMainMenuOn(session, 6));

  Keys(session, kDownKey);
  Keys(session, kEnterKey);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_TRUE(session.Exit()->exited && session.Exit()->code == 0) << session.Exit()->Describe();
  EXPECT_EQ(DirectoryListing(resume_.Path()), before);
  // Every file is read whole when it is opened, so none is left open while a screen waits for
  // a key; should one ever be, the flags above are what must be read-only.
  EXPECT_GE(stops_, 20);
  EXPECT_TRUE(seen_open_.empty()) << *seen_open_.begin() << " held open while a screen waits";
}

}  // namespace
}  // namespace e2e
