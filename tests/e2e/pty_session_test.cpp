// The end-to-end harness checked against small shell scripts whose output is known exactly.
#include "e2e/pty_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include "e2e/career_fixtures.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Runs short /bin/sh scripts in a pseudo-terminal session and checks what the session reports:
// screen cells, raw output, stderr, modes and exit status. A test hands its script to Script,
// which leaves the other options at their defaults, builds a session from the result, waits, and
// only then reads. The wait has to come first because a background reader collects the output
// while the test runs. The last two tests start no program: one feeds bytes straight to the mode
// tracker, the other checks a helper that masks part of a screen's text.
SessionOptions Script(std::string_view script) {
  SessionOptions options;
  options.command = {"/bin/sh", "-c", std::string(script)};
  return options;
}

TEST(PtySession, ReadsGlyphsColoursAndCursorAndTakesKeys) {
  // The octal bytes 342 231 246 are the UTF-8 form of ♦. The final `read line` keeps the program
  // alive while the screen is checked, so exit status 7 can only follow the keys sent further
  // down.
  PtySession session(Script(
      R"(printf '\033[2J\033[H\033[31;44mA\033[94;46mB\033[0mC\342\231\246\033[3;5H'; read line; exit 7)"));

  ASSERT_TRUE(session.WaitForText(1, 1, "ABC♦"));
  const Screen screen = session.CurrentScreen();
  // Escape codes use ANSI order and the PC numbers another: code 31 is ANSI colour 1 but PC 4, and
  // code 44 is ANSI 4 but PC 1. The attribute is then 1 * 16 + 4 = 0x14.
  EXPECT_EQ(screen.At(1, 1).PcForeground(), 4);  // red
  EXPECT_EQ(screen.At(1, 1).PcBackground(), 1);  // blue
  EXPECT_EQ(screen.At(1, 1).PcAttribute(), 0x14);
  EXPECT_EQ(screen.At(1, 2).PcForeground(), 9);  // bright blue
  EXPECT_EQ(screen.At(1, 2).PcBackground(), 3);  // cyan
  EXPECT_EQ(screen.At(1, 3).foreground, kDefaultColour);
  EXPECT_EQ(screen.At(1, 3).PcAttribute(), std::nullopt);
  EXPECT_EQ(screen.cursor, (Position{3, 5}));
  // Only 0x14 is in the legend. B has PC colours, but its attribute 3 * 16 + 9 = 0x39 is missing
  // there, and the cells after it have default colours, so all four read '?'.
  EXPECT_EQ(screen.AttributePicture({{0x14, 'r'}}).substr(0, 5), "r????");

  session.SendKeys("done\r");
  ASSERT_TRUE(session.WaitForExit());
  ASSERT_TRUE(session.Exit());
  EXPECT_TRUE(session.Exit()->exited);
  EXPECT_EQ(session.Exit()->code, 7);
}

TEST(PtySession, KeepsStderrApartFromTheTerminal) {
  PtySession session(Script("printf 'on screen'; printf 'on stderr' >&2"));
  ASSERT_TRUE(session.WaitForExit());
  // Exact equality needs the complete output, which is why both streams are compared only after
  // the program has ended.
  EXPECT_EQ(session.RawOutput(), "on screen");
  EXPECT_EQ(session.Stderr(), "on stderr");
}

TEST(PtySession, SizesTheTerminalBeforeTheProgramStarts) {
  for (const auto& [rows, columns, expected] :
       {std::tuple{25, 80, "25 80"}, std::tuple{24, 80, "24 80"}, std::tuple{40, 132, "40 132"}}) {
    SessionOptions options = Script("stty size");
    options.rows = rows;
    options.columns = columns;
    PtySession session(options);
    ASSERT_TRUE(session.WaitForExit());
    // Six cells hold the longest answer, "40 132"; a shorter one such as "25 80" is followed by a
    // blank cell, so the row is cut to the expected length first.
    EXPECT_EQ(session.CurrentScreen().RowText(1, 1, 6).substr(0, std::string(expected).size()),
              expected);
    EXPECT_EQ(session.CurrentScreen().Rows(), rows);
    EXPECT_EQ(session.CurrentScreen().Columns(), columns);
  }
}

TEST(PtySession, GivesTheProgramItsEnvironmentAndDirectory) {
  TemporaryDirectory directory;
  SessionOptions options =
      Script(R"(printf '%s|%s|%s|%s|%s' "$TERM" "$LANG" "$COMSPEC" "$SHELL" "$PWD")");
  options.working_directory = directory.Path();
  options.comspec = "/bin/true";
  options.shell = std::nullopt;
  PtySession session(options);
  ASSERT_TRUE(session.WaitForExit());
  // SHELL is left unset, so its field is empty and two bars stand together before the directory.
  EXPECT_EQ(session.RawOutput(), "xterm-256color|C.UTF-8|/bin/true||" + directory.Path().string());
}

TEST(PtySession, ReportsModesLeftChangedByTheProgram) {
  PtySession session(Script(R"(stty -echo raw; printf '\033[?1049h\033[?25l')"));
  ASSERT_TRUE(session.WaitForExit());
  const TerminalModes after = session.ModesNow();
  EXPECT_FALSE(SameModes(session.ModesBefore(), after));
  EXPECT_TRUE(after.alternate_screen);
  EXPECT_FALSE(after.cursor_visible);
  EXPECT_EQ(after.tty.c_lflag & ECHO, 0u);
}

TEST(PtySession, ReportsModesRestoredAndKeepsTheLastFrameOfTheAlternateScreen) {
  // The script saves the terminal settings, changes them, draws, then undoes each change. The
  // modes must match the start again, yet the frame drawn on the alternate screen must still be
  // readable after the program has left it.
  PtySession session(
      Script(R"(saved=$(stty -g); stty -echo raw; printf '\033[?1049h\033[?25l\033[Hlast frame';)"
             R"( stty "$saved"; printf '\033[?1049l\033[?12l\033[?25h')"));
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
  EXPECT_TRUE(session.EverEnteredAlternateScreen());
  EXPECT_EQ(session.CurrentScreen().RowText(1, 1, 10), "last frame");
}

TEST(PtySession, ReportsTheSignalThatEndedTheProgram) {
  // With `exec`, sleep takes over the shell's process, so the signal sent to the session's pid
  // reaches the program that is waiting. Seeing "ready" first proves the script got that far.
  PtySession session(Script("printf ready; exec sleep 30"));
  ASSERT_TRUE(session.WaitForText(1, 1, "ready"));
  session.SendSignal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_FALSE(session.Exit()->exited);
  EXPECT_EQ(session.Exit()->signal, SIGTERM);
}

TEST(PtySession, KillsTheProgramAndFailsAtTheDeadline) {
  PtySession session(Script("printf waiting; exec sleep 30"));
  const auto start = std::chrono::steady_clock::now();
  const ::testing::AssertionResult result = session.WaitForText(1, 1, "never", 300ms);
  // The 5 s bound lies far above the 300 ms deadline and far below the 30 s sleep, so it holds
  // only if the wait gave up by itself.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("waiting"), std::string::npos)
      << "the failure shows the screen";
  ASSERT_TRUE(session.Exit());
  EXPECT_EQ(session.Exit()->signal, SIGKILL);
}

TEST(PtySession, FailsAtOnceWhenTheProgramEndsBeforeTheScreenDoes) {
  PtySession session(Script("exit 3"));
  const auto start = std::chrono::steady_clock::now();
  const ::testing::AssertionResult result = session.WaitForText(1, 1, "never", 20s);
  // The deadline is 20 s, so finishing within 5 s shows that the program's end, not the deadline,
  // stopped the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("exited with status 3"), std::string::npos);
}

TEST(PrivateModeTracker, FollowsAlternateScreenAndCursorAcrossSplitSequences) {
  struct Case {
    std::vector<std::string_view> chunks;
    bool alternate;
    bool ever_alternate;
    bool cursor_visible;
  };
  // Chunks are fed one by one to a fresh tracker, so the first case breaks a sequence inside its
  // number. In "1049;25l" one sequence clears two modes. The final case leaves the alternate
  // screen by a reset, but the "ever entered" flag must stay set.
  const std::vector<Case> cases = {
      {{"\x1b[?10", "49h"}, true, true, true},
      {{"\x1b[?1049h", "\x1b[?1049l"}, false, true, true},
      {{"\x1b[?47h"}, true, true, true},
      {{"\x1b", "[?25l"}, false, false, false},
      {{"\x1b[?25l\x1b[?12l\x1b[?25h"}, false, false, true},
      {{"\x1b[?1049;25l"}, false, false, false},
      {{"\x1b[25l\x1b[1049h"}, false, false, true},   // not private modes
      {{"\x1b[?1049h\x1b", "c"}, false, true, true},  // full reset
  };
  for (const Case& c : cases) {
    PrivateModeTracker tracker;
    for (std::string_view chunk : c.chunks) tracker.Feed(chunk);
    EXPECT_EQ(tracker.AlternateScreen(), c.alternate) << c.chunks.front();
    EXPECT_EQ(tracker.EverEnteredAlternateScreen(), c.ever_alternate) << c.chunks.front();
    EXPECT_EQ(tracker.CursorVisible(), c.cursor_visible) << c.chunks.front();
  }
}

TEST(CoverRegion, HidesOnlyTheCellsInsideTheRegion) {
  // Rows 1 to 2 and columns 2 to 3 are covered, both ends included. The three-byte ♦ becomes a
  // single '#', so columns count characters, not bytes.
  EXPECT_EQ(CoverRegion("a♦cd\nefgh\nijkl\n", 1, 2, 2, 3), "a##d\ne##h\nijkl\n");
}

}  // namespace
}  // namespace e2e
