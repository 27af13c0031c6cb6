// Ctrl-Z and fg the way a shell with job control runs them: the program in its own foreground
// process group under a job-control shell. Stopped, the program has left the terminal exactly as
// it found it; continued, the screen is back exactly as it was and the next key works. A print
// running meanwhile goes on while the program is stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "e2e/career_fixtures.h"
#include "e2e/program_tour.h"
#include "e2e/pty_session.h"

namespace e2e {
namespace {

const std::map<uint8_t, char> kLegend = {{0x5F, 'm'}, {0x3F, 'w'}, {0x00, 's'}, {0x0F, 'b'}};

SessionOptions UnderJobControl(SessionOptions options) {
  options.command.insert(options.command.begin(), CAREER_JOB_CONTROL_SHELL);
  return options;
}

size_t Occurrences(const std::string& text, std::string_view part) {
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// Waits for the job-control shell to say `what` once more than it has so far.
::testing::AssertionResult WaitForShellToSay(PtySession& session, std::string_view what,
                                             size_t said_before) {
  return session.WaitForScreen("\"" + std::string(what) + "\" on stderr", [&](const Screen&) {
    return Occurrences(session.Stderr(), what) > said_before;
  });
}

// Stops the program with Ctrl-Z, checks the terminal as the shell has it back, and continues
// the program; `while_stopped` runs in between.
void StopAndContinue(PtySession& session, const std::function<void()>& while_stopped = {}) {
  const size_t stops = Occurrences(session.Stderr(), "[stopped]");
  session.SendKeys("\x1a");
  ASSERT_TRUE(WaitForShellToSay(session, "[stopped]", stops));
  // Stopped, the program has written all it will; the rest is the terminal's reading it.
  const auto give_up = std::chrono::steady_clock::now() + kDefaultDeadline;
  while (!SameModes(session.ModesBefore(), session.ModesNow()) &&
         std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
  if (while_stopped) while_stopped();
  const size_t continues = Occurrences(session.Stderr(), "[continued]");
  session.SendKeys("fg\r");
  ASSERT_TRUE(WaitForShellToSay(session, "[continued]", continues));
}

struct Picture {
  std::string text;
  std::string colours;
  Position cursor;
  bool cursor_visible;
  bool operator==(const Picture&) const = default;
};

// Where a hidden cursor stands is nobody's concern.
Picture PictureOf(const Screen& screen) {
  return {screen.Text(), screen.AttributePicture(kLegend),
          screen.cursor_visible ? screen.cursor : Position{0, 0}, screen.cursor_visible};
}

::testing::AssertionResult WaitForPicture(PtySession& session, const Picture& wanted) {
  Picture last;
  auto shown = session.WaitForScreen("the screen as before the stop", [&](const Screen& s) {
    last = PictureOf(s);
    return last == wanted;
  });
  if (!shown) {
    shown << "\ncolours before:\n"
          << wanted.colours << "colours last:\n"
          << last.colours << "cursor before " << wanted.cursor.row << "," << wanted.cursor.column
          << " " << wanted.cursor_visible << ", last " << last.cursor.row << ","
          << last.cursor.column << " " << last.cursor_visible;
  }
  return shown;
}

class StoppedAndContinued : public ::testing::Test {
 protected:
  void SetUp() override { CopySampleResume(resume_.Path()); }

  TemporaryDirectory resume_;
  TemporaryDirectory stubs_;
};

TEST_F(StoppedAndContinued, AtTheMainMenu) {
  PtySession session(UnderJobControl(CareerReaderIn(resume_.Path())));
  ASSERT_TRUE(ReachMainMenu(session));
  const Picture before = PictureOf(session.CurrentScreen());
  StopAndContinue(session);
  EXPECT_TRUE(WaitForPicture(session, before));
  session.SendKeys(kDownKey);
  EXPECT_TRUE(WaitForMainMenuOn(session, 2));
  // A second time, as the first stop changes how the program is woken.
  StopAndContinue(session);
  session.SendKeys(kDownKey);
  EXPECT_TRUE(WaitForMainMenuOn(session, 3));
}

TEST_F(StoppedAndContinued, InTheBrowser) {
  PtySession session(UnderJobControl(CareerReaderIn(resume_.Path())));
  ASSERT_TRUE(ReachMainMenu(session));
  ASSERT_TRUE(ReachBrowser(session));
  session.SendKeys(kRightKey);
  ASSERT_TRUE(session.WaitForScreen("the cursor one column on", [](const Screen& s) {
    return s.cursor == Position{3, 4};
  }));
  const Picture before = PictureOf(session.CurrentScreen());
  StopAndContinue(session);
  EXPECT_TRUE(WaitForPicture(session, before));
  session.SendKeys(kRightKey);
  EXPECT_TRUE(session.WaitForScreen("the cursor one more column on", [](const Screen& s) {
    return s.cursor == Position{3, 5};
  }));
}

TEST_F(StoppedAndContinued, DuringAPrintThatGoesOnMeanwhile) {
  const std::filesystem::path stub = stubs_.Path() / "interpreter";
  PtySession session(
      UnderJobControl(CareerReaderWithStandIn(resume_.Path(), stubs_.Path(),
                                              "echo printing\n"
                                              "while [ ! -e \"$0.go\" ]; do sleep 0.02; done\n"
                                              "echo printed\n")));
  ASSERT_TRUE(ReachMainMenu(session));
  ASSERT_TRUE(StartPrint(session, "printing"));
  StopAndContinue(session, [&] {
    // The print command runs on while the program is stopped, and can end meanwhile.
    std::ofstream(stub.string() + ".go");
    const auto give_up = std::chrono::steady_clock::now() + kDefaultDeadline;
    while (!ProcessGone(StandInPid(stubs_.Path())) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ProcessGone(StandInPid(stubs_.Path())));
  });
  ASSERT_TRUE(WaitForMainMenuOn(session, 3));
  EXPECT_TRUE(ScreenShows(session.CurrentScreen(), "printed"));
  session.SendKeys(kDownKey);
  EXPECT_TRUE(WaitForMainMenuOn(session, 4));
}

}  // namespace
}  // namespace e2e
