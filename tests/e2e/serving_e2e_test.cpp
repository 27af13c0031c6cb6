// The resume served over SSH as docs/serving.md sets it up: a real sshd whose ForceCommand runs
// the program in secure mode on the bundled sample, reached with the ssh client in a terminal.
// The session's COMSPEC and SHELL name a stand-in that leaves a marker file if it is ever run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/career_fixtures.h"
#include "e2e/program_tour.h"
#include "e2e/pty_session.h"
#include "e2e/ssh_server.h"
#include "support/expected_screens.h"

namespace e2e {
namespace {

void WriteScript(const std::filesystem::path& path, std::string_view body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
}

std::string Contents(const std::filesystem::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// Every entry of a directory with its size, contents and modification time, so that any
// change to it shows.
std::map<std::string, std::string> Listing(const std::filesystem::path& directory) {
  std::map<std::string, std::string> listing;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    struct stat status {};
    ::lstat(entry.path().c_str(), &status);
    listing[entry.path().filename().string()] =
        std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_sec) + "." +
        std::to_string(status.st_mtim.tv_nsec) + " " + std::to_string(status.st_mode) + " " +
        (entry.is_regular_file() ? Contents(entry.path()) : std::string());
  }
  return listing;
}

// A process has ended once it is gone or a zombie waiting for sshd to collect it.
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const size_t close = text.rfind(')');
  return close == std::string::npos || text.substr(close + 2, 1) == "Z";
}

class ServingEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::optional<std::string> why = SshServer::WhyItCannotRun())
      GTEST_SKIP() << "sshd cannot run here: " << *why;
    stand_in_ = scratch_.Path() / "stand-in";
    marker_ = scratch_.Path() / "marker";
    WriteScript(stand_in_, "touch '" + marker_.string() + "'\n");
  }

  // Serves the bundled sample with `program_options` through a session script that records
  // the program's process id and points COMSPEC and SHELL at the stand-in.
  void Serve(std::string_view program_options) {
    std::string script = "echo $$ > '" + PidFile().string() + "'\n";
    // The sanitizer build's program reports as the tests do; sshd passes no environment on.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name))
        script += std::string("export ") + name + "='" + value + "'\n";
    }
    script += "export COMSPEC='" + stand_in_.string() + "' SHELL='" + stand_in_.string() + "'\n";
    script += "cd '" CAREER_SAMPLE_DIR "' && exec '" CAREER_BINARY "' ";
    script += program_options;
    script += "\n";
    WriteScript(scratch_.Path() / "session", script);
    server_.emplace((scratch_.Path() / "session").string());
  }

  // The ssh client in a terminal of its own, logging in with a terminal for the session.
  void Connect(const std::vector<std::string>& client_options = {"-tt"}) {
    SessionOptions options;
    options.command = server_->ClientCommand(client_options);
    options.working_directory = scratch_.Path();
    client_.emplace(std::move(options));
  }

  ::testing::AssertionResult WaitForMainMenuOn(int item) {
    return e2e::WaitForMainMenuOn(*client_, item);
  }
  void StartAtTheMainMenu() {
    ASSERT_TRUE(client_->WaitForScreen("the start-up notice", [](const Screen& s) {
      return s.Text() == testing_support::StartupNoticePicture();
    })) << server_->Log();
    client_->SendKeys(" ");
    ASSERT_TRUE(WaitForMainMenuOn(1));
  }
  void Press(std::string_view key, int times = 1) {
    for (int i = 0; i < times; ++i) client_->SendKeys(key);
  }
  std::filesystem::path PidFile() const { return scratch_.Path() / "program.pid"; }
  pid_t ProgramPid() const { return static_cast<pid_t>(std::stol(Contents(PidFile()))); }

  TemporaryDirectory scratch_;
  std::filesystem::path stand_in_;
  std::filesystem::path marker_;
  std::optional<SshServer> server_;
  std::optional<PtySession> client_;
};

TEST_F(ServingEndToEnd, SecureSessionRefusesPrintAndShellAndExitsWithStatus0) {
  const auto before = Listing(CAREER_SAMPLE_DIR);
  Serve("--secure");
  Connect();
  StartAtTheMainMenu();
  struct Refused {
    int item;
    std::string_view message;
  };
  int on = 1;
  for (const Refused& refused : {Refused{3, "Printing is not available in this session."},
                                 Refused{6, "The DOS shell is not available in this session."}}) {
    Press(kDownKey, refused.item - on);
    Press(kEnterKey);
    ASSERT_TRUE(client_->WaitForScreen(std::string(refused.message), [&](const Screen& s) {
      return ScreenShows(s, refused.message) && ScreenShows(s, "Hit any key to continue...") &&
             s.At(11, 20).PcAttribute() == kWindowAttribute && !ScreenShows(s, "[ Main Menu ]");
    }));
    Press("x");
    ASSERT_TRUE(WaitForMainMenuOn(refused.item));
    on = refused.item;
  }
  Press(kDownKey);
  Press(kEnterKey);
  ASSERT_TRUE(client_->WaitForExit());
  ASSERT_TRUE(client_->Exit()->exited) << client_->Exit()->Describe();
  EXPECT_EQ(client_->Exit()->code, 0) << client_->Stderr() << server_->Log();
  EXPECT_FALSE(std::filesystem::exists(marker_));
  EXPECT_EQ(Listing(CAREER_SAMPLE_DIR), before);
}

// The stand-in does run where secure mode is off, so its absence above means something.
TEST_F(ServingEndToEnd, WithoutSecureModePrintRunsTheSessionsComspec) {
  Serve("");
  Connect();
  StartAtTheMainMenu();
  Press(kDownKey, 2);
  Press(kEnterKey);
  ASSERT_TRUE(WaitForMainMenuOn(3));
  const auto deadline = std::chrono::steady_clock::now() + kDefaultDeadline;
  while (!std::filesystem::exists(marker_) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(marker_));
}

TEST_F(ServingEndToEnd, HangUpOfTheClientEndsTheProgramWithinASecond) {
  Serve("--secure");
  Connect();
  StartAtTheMainMenu();
  const pid_t program = ProgramPid();
  ASSERT_FALSE(Ended(program));
  client_->SendSignal(SIGHUP);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!Ended(program) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(Ended(program)) << "the program outlived the connection by a second";
}

TEST_F(ServingEndToEnd, LoginWithoutATerminalGetsTheOneLineMessageAndAFailingStatus) {
  Serve("--secure");
  Connect({"-T"});
  ASSERT_TRUE(client_->WaitForExit());
  ASSERT_TRUE(client_->Exit()->exited) << client_->Exit()->Describe();
  EXPECT_EQ(client_->Exit()->code, 1);
  EXPECT_EQ(client_->Stderr(), "career-reader: standard input and output must be a terminal\n");
}

// The variable alone, on a local terminal, as a wrapper script or a login environment sets it;
// set but empty, it locks all the same.
TEST(SecureModeEndToEnd, EnvironmentVariableAloneRefusesPrintingAndRunsNothing) {
  for (const std::string value : {"1", ""}) {
    SCOPED_TRACE("CAREER_READER_SECURE=\"" + value + "\"");
    TemporaryDirectory scratch;
    CopySampleResume(scratch.Path());
    const std::filesystem::path marker = scratch.Path() / "marker";
    WriteScript(scratch.Path() / "stand-in", "touch '" + marker.string() + "'\n");
    SessionOptions options = CareerReaderIn(scratch.Path());
    options.comspec = (scratch.Path() / "stand-in").string();
    options.shell = options.comspec;
    options.extra_environment = {"CAREER_READER_SECURE=" + value};
    PtySession session(options);
    ASSERT_TRUE(session.WaitForText(20, 23, "Hit any key to continue..."));
    session.SendKeys(" ");
    ASSERT_TRUE(session.WaitForText(8, 21, "[ Main Menu ]"));
    session.SendKeys(std::string(kDownKey) + std::string(kDownKey) + std::string(kEnterKey));
    ASSERT_TRUE(session.WaitForText(11, 21, "Printing is not available in this session."));
    session.SendKeys(" ");
    ASSERT_TRUE(session.WaitForScreen("the main menu on Print Resume",
                                      [](const Screen& s) { return MainMenuItem(s) == 3; }));
    session.SendKeys(std::string(kDownKey) + std::string(kDownKey) + std::string(kDownKey) +
                     std::string(kEnterKey));  // Exit to DOS Shell
    ASSERT_TRUE(session.WaitForScreen("the shell refused", [](const Screen& s) {
      return ScreenShows(s, "The DOS shell is not available in this session.");
    }));
    session.SendKeys(" ");
    ASSERT_TRUE(session.WaitForScreen("the main menu on Exit to DOS Shell",
                                      [](const Screen& s) { return MainMenuItem(s) == 6; }));
    session.SendKeys(std::string(kDownKey) + std::string(kEnterKey));  // Exit Program
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.Exit()->code, 0) << session.Exit()->Describe();
    EXPECT_FALSE(std::filesystem::exists(marker));
  }
}

}  // namespace
}  // namespace e2e
