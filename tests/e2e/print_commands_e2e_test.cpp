// "Print Resume" with print commands that misbehave: one that never ends, one that ignores
// signals, one that leaves a child holding its output, one that goes for the terminal itself.
// Each can be left with Ctrl-C or Ctrl-\ (or ends by itself), the program then back in the menu
// as after a failed print, with its next key working; nothing of the command is left running.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>

#include "e2e/career_fixtures.h"
#include "e2e/program_tour.h"
#include "e2e/pty_session.h"

namespace e2e {
namespace {

struct StandIn {
  const char* name;
  const char* script;  // the print command's interpreter; "$0.pid" gets its process id
  const char* keys;    // typed once the print has started, if any
  const char* shows;   // on the screen once the menu is back
  const char* never_shows;
};

void PrintTo(const StandIn& stand_in, std::ostream* out) {
  *out << stand_in.name;
}

const StandIn kStandIns[] = {
    {"RunsOnAndOnUntilCtrlC", "echo printing\nexec sleep 60\n", "\x03", "printing", ""},
    {"RunsOnAndOnUntilCtrlBackslash", "echo printing\nexec sleep 60\n", "\x1c", "printing", ""},
    {"IgnoresSignalsUntilKilled",
     "trap '' INT QUIT TERM HUP\necho printing\nwhile :; do sleep 1; done\n", "\x03", "printing",
     ""},
    {"LeavesAChildHoldingItsOutput", "sleep 60 &\necho $! > \"$0.child.pid\"\necho printed\n", "",
     "printed", ""},
    {"GoesForTheTerminal",
     "if (echo on-the-screen > /dev/tty) 2>/dev/null; then echo wrote; else echo no-terminal; fi\n"
     "if read line < /dev/tty 2>/dev/null; then echo read; else echo no-input; fi\n",
     "", "no-terminal", "on-the-screen"},
};

class MisbehavingPrintCommand : public ::testing::TestWithParam<StandIn> {};

TEST_P(MisbehavingPrintCommand, CanBeLeftAndTheMenuComesBack) {
  const StandIn& stand_in = GetParam();
  TemporaryDirectory resume;
  TemporaryDirectory stubs;
  CopySampleResume(resume.Path());
  PtySession session(CareerReaderWithStandIn(resume.Path(), stubs.Path(), stand_in.script));
  ASSERT_TRUE(ReachMainMenu(session));

  ASSERT_TRUE(StartPrint(session, stand_in.shows));
  session.SendKeys(stand_in.keys);
  ASSERT_TRUE(WaitForMainMenuOn(session, 3));
  const Screen back = session.CurrentScreen();
  EXPECT_TRUE(ScreenShows(back, stand_in.shows)) << back.Text();
  if (*stand_in.never_shows != '\0') {
    EXPECT_FALSE(ScreenShows(back, stand_in.never_shows));
  }
  EXPECT_TRUE(ProcessGone(StandInPid(stubs.Path())));
  session.SendKeys(kDownKey);
  EXPECT_TRUE(WaitForMainMenuOn(session, 4));
  EXPECT_FALSE(session.Exit().has_value());
  // What the command left running is its own affair; the test's to clean up.
  if (const int child = StandInPid(stubs.Path(), "interpreter.child"); child > 0)
    ::kill(child, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(StandIns, MisbehavingPrintCommand, ::testing::ValuesIn(kStandIns),
                         ::testing::PrintToStringParamName());

TEST(PrintCommand, SigtermEndsEvenOneThatIgnoresSignalsThenTheProgram) {
  TemporaryDirectory resume;
  TemporaryDirectory stubs;
  CopySampleResume(resume.Path());
  PtySession session(CareerReaderWithStandIn(
      resume.Path(), stubs.Path(),
      "trap '' INT QUIT TERM HUP\necho printing\nwhile :; do sleep 1; done\n"));
  ASSERT_TRUE(ReachMainMenu(session));
  ASSERT_TRUE(StartPrint(session, "printing"));
  session.SendSignal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_TRUE(!session.Exit()->exited && session.Exit()->signal == SIGTERM)
      << session.Exit()->Describe();
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
  EXPECT_TRUE(ProcessGone(StandInPid(stubs.Path())));
}

}  // namespace
}  // namespace e2e
