// The menus on a real terminal with the bundled sample: the main menu and its highlight, help
// and about, printing and the interactive shell through stub interpreters, every section screen
// from the submenu and back, and Exit Program leaving the terminal as it found it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/career_fixtures.h"
#include "e2e/pty_session.h"
#include "support/expected_screens.h"

namespace e2e {
namespace {

using testing_support::BackdropPicture;

// The lit row of a menu window with `count` items at row 8, column 10, `width` columns wide.
int Highlighted(const Screen& screen, int width, int count) {
  // Item n lies on row 8 + n, below the frame's top row. The bar counts only when every column
  // inside the frame is lit: for a width of 35 that is columns 11 to 43. A half-drawn bar, or
  // none, gives 0, so waiting callers keep waiting.
  for (int item = 1; item <= count; ++item) {
    const int row = 8 + item;
    // The frame's left edge has to keep the window colour. A screen lit from edge to edge, as Exit
    // Program leaves it, therefore never passes for a menu bar.
    if (screen.At(row, 10).PcAttribute() != kWindowAttribute) continue;
    bool lit = true;
    for (int column = 11; column <= 10 + width - 2; ++column)
      lit = lit && screen.At(row, column).PcAttribute() == kHighlightAttribute;
    if (lit) return item;
  }
  return 0;
}

std::string Contents(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string, so a stub that never ran shows up as a
  // failed comparison.
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

void WriteScript(const std::filesystem::path& path, std::string_view body) {
  // The unnamed stream is closed at the end of this statement. The script has to be complete and
  // no longer open for writing before it is run, or the system refuses to execute it.
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
}

size_t StatusRequests(std::string_view output) {
  // Counts the terminal's "report your status" request, ESC [ 5 n. The sequence cannot overlap
  // itself, so stepping on by one byte finds each request once.
  size_t requests = 0;
  for (size_t at = output.find("\x1b[5n"); at != std::string::npos;
       at = output.find("\x1b[5n", at + 1))
    ++requests;
  return requests;
}

// Each test gets its own copy of the sample and its own program. A test first fills in the
// SessionOptions it needs, then calls Start, and only after that uses Session(), Press or the
// waits, all of which dereference session_.
class MenusEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { CopySampleResume(directory_.Path()); }

  // Starts the program and waits past the notice to the main menu on its first item.
  void Start(SessionOptions options) {
    session_.emplace(std::move(options));
    // The key goes out only once the prompt is on the screen, so it answers the notice and nothing
    // earlier.
    ASSERT_TRUE(session_->WaitForText(20, 23, "Hit any key to continue..."));
    session_->SendKeys(" ");
    ASSERT_TRUE(WaitForMainMenuOn(1));
  }
  void Start() { Start(CareerReaderIn(directory_.Path())); }

  ::testing::AssertionResult WaitForMainMenuOn(
      int item, std::chrono::milliseconds deadline = kDefaultDeadline) {
    return session_->WaitForScreen(
        "the main menu on item " + std::to_string(item),
        [item](const Screen& s) {
          // Caption and bar are both required of the same screen, so a menu whose frame is drawn
          // but whose bar is not yet in place does not end the wait.
          return ScreenShows(s, "[ Main Menu ]") && Highlighted(s, 35, 7) == item;
        },
        deadline);
  }
  ::testing::AssertionResult WaitForSubmenuOn(int item) {
    return session_->WaitForScreen(
        "the section submenu on item " + std::to_string(item), [item](const Screen& s) {
          return ScreenShows(s, "[ Work on Resume ]") && Highlighted(s, 30, 6) == item;
        });
  }
  // Each key is a write of its own. A count of 0 sends nothing, which the tour of the sections
  // relies on for its first item.
  void Press(std::string_view key, int times = 1) {
    for (int i = 0; i < times; ++i) session_->SendKeys(key);
  }
  PtySession& Session() { return *session_; }
  void VisitAWorkWindowAndExit();

  TemporaryDirectory directory_;
  // Holds the stub interpreters and the files they write, apart from the resume's directory.
  TemporaryDirectory stubs_;
  // Empty until Start, because the options differ from test to test. Declared last, it is
  // destroyed before the directories the program works with.
  std::optional<PtySession> session_;
};

TEST_F(MenusEndToEnd, MainMenuShowsItsItemsAndTheBarFollowsTheArrowsRoundTheEnds) {
  Start();
  const Screen menu = Session().CurrentScreen();
  EXPECT_EQ(menu.RowText(8, 21, 13), "[ Main Menu ]");
  EXPECT_EQ(menu.RowText(9, 17, 20), "View Resume Sections");
  EXPECT_EQ(menu.RowText(12, 25, 4), "HELP");
  EXPECT_EQ(menu.RowText(15, 21, 12), "Exit Program");
  Press(kDownKey, 2);
  EXPECT_TRUE(WaitForMainMenuOn(3));
  // Three Ups from item 3 pass 2 and 1 and wrap to 7; the Down that follows wraps back to 1.
  Press(kUpKey, 3);
  EXPECT_TRUE(WaitForMainMenuOn(7));
  Press(kDownKey);
  EXPECT_TRUE(WaitForMainMenuOn(1));
}

TEST_F(MenusEndToEnd, HelpAndAboutOpenFromTheMenuAndAnyKeyReturnsToTheSameItem) {
  Start();
  Press(kDownKey, 3);
  Press(kEnterKey);
  ASSERT_TRUE(Session().WaitForText(4, 20, "With the cursor keys select an option from"));
  Press("q");
  ASSERT_TRUE(WaitForMainMenuOn(4));
  Press(kDownKey);
  Press(kEnterKey);
  // The about screen is recognised by its prompt together with the absence of the help text and of
  // the menu, since the prompt alone does not tell which screen it belongs to.
  ASSERT_TRUE(Session().WaitForScreen("the about screen", [](const Screen& s) {
    return ScreenShows(s, "Hit any key to continue") && !ScreenShows(s, "With the cursor keys") &&
           !ScreenShows(s, "[ Main Menu ]");
  }));
  Press(kEnterKey);
  EXPECT_TRUE(WaitForMainMenuOn(5));
}

TEST_F(MenusEndToEnd, PrintRunsTheLpLineThroughComspecAndItsOutputStaysOnScreen) {
  const std::filesystem::path stub = stubs_.Path() / "print-interpreter";
  // The stub writes its arguments one to a line into a file beside itself. The two lines expected
  // below show that the whole lp command arrives as a single argument after -c.
  WriteScript(stub,
              "printf '%s\\n' \"$@\" > \"$0.args\"\n"
              "echo 'request id is stub-1 (1 file(s))'\n");
  SessionOptions options = CareerReaderIn(directory_.Path());
  options.comspec = stub.string();
  Start(options);
  Press(kDownKey, 2);
  Press(kEnterKey);
  ASSERT_TRUE(WaitForMainMenuOn(3));
  ASSERT_TRUE(Session().WaitForText(23, 1, "request id is stub-1 (1 file(s))"));
  EXPECT_EQ(Contents(stub.string() + ".args"), "-c\nlp 'asc$.dat'\n");
}

TEST_F(MenusEndToEnd, FailingPrintCommandLeavesTheProgramRunning) {
  const std::filesystem::path stub = stubs_.Path() / "failing-interpreter";
  WriteScript(stub, "echo 'lp: Error - no default destination available.' >&2\nexit 1\n");
  SessionOptions options = CareerReaderIn(directory_.Path());
  options.comspec = stub.string();
  Start(options);
  Press(kDownKey, 2);
  Press(kEnterKey);
  ASSERT_TRUE(Session().WaitForText(23, 1, "lp: Error - no default destination available."));
  // Moving the bar shows that the program still takes keys after the command's exit status of 1.
  Press(kDownKey);
  EXPECT_TRUE(WaitForMainMenuOn(4));
  EXPECT_FALSE(Session().Exit().has_value());
}

TEST_F(MenusEndToEnd, DosShellGetsTheTerminalUnderThePromptAndTheMenuComesBackAfterExit) {
  const std::filesystem::path stub = stubs_.Path() / "shell-interpreter";
  // Records the number of arguments, the terminal modes and the line typed. The count of 0
  // expected below is what tells an interactive shell from a print command, which gets -c and a
  // line.
  WriteScript(stub,
              "printf '%s\\n' \"$#\" > \"$0.args\"\n"
              "stty -a > \"$0.modes\"\n"
              "printf 'stub$ '\n"
              "read line\n"
              "printf '%s\\n' \"$line\" > \"$0.typed\"\n");
  SessionOptions options = CareerReaderIn(directory_.Path());
  options.comspec = stub.string();
  Start(options);
  Press(kUpKey, 2);
  Press(kEnterKey);
  ASSERT_TRUE(Session().WaitForScreen("the prompt and the stub shell", [](const Screen& s) {
    // The prompt fills 39 columns of row 23. The stub's own six-character prompt starts row 24,
    // which leaves the cursor in column 7.
    return s.RowText(23, 1, 39) == "Enter <exit> to return to Career Reader" &&
           s.RowText(24, 1, 6) == "stub$ " && s.cursor == Position{24, 7};
  }));
  // In line mode the terminal turns the carriage return into the newline that ends the stub's
  // read, so the file holds "exit" and a newline. The stub ends after any line, whatever the word.
  Press("exit\r");
  ASSERT_TRUE(WaitForMainMenuOn(6));
  const Screen back = Session().CurrentScreen();
  // The menu's area is covered in both pictures, so the comparison is about the rest of the
  // screen: nothing of the prompt or the stub's output may remain there.
  EXPECT_EQ(CoverRegion(back.Text(), 8, 10, 17, 46), CoverRegion(BackdropPicture(), 8, 10, 17, 46));
  EXPECT_EQ(Contents(stub.string() + ".args"), "0\n");
  EXPECT_EQ(Contents(stub.string() + ".typed"), "exit\n");
  // The shell had the terminal in its ordinary line mode, echo on.
  const std::string modes = Contents(stub.string() + ".modes");
  // stty writes a mode that is off with a leading minus, so the space before the name matches only
  // a mode that is on. The space after "echo" also keeps echoe and echok from matching.
  EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
}

TEST_F(MenusEndToEnd, MissingInterpreterEndsTheProgramWithError53AndRestoresTheTerminal) {
  SessionOptions options = CareerReaderIn(directory_.Path());
  options.comspec = (stubs_.Path() / "no-such-interpreter").string();
  Start(options);
  Press(kDownKey, 2);
  Press(kEnterKey);
  ASSERT_TRUE(Session().WaitForExit());
  EXPECT_EQ(Session().Exit()->code, 53) << Session().Exit()->Describe();
  EXPECT_NE(Session().Stderr().find("Error 53"), std::string::npos) << Session().Stderr();
  EXPECT_TRUE(SameModes(Session().ModesBefore(), Session().ModesNow()));
}

TEST_F(MenusEndToEnd, ExitProgramEndsWithStatus0OnAMagentaScreenAndTheTerminalRestored) {
  Start();
  // One Up from the first item wraps to item 7, Exit Program.
  Press(kUpKey);
  Press(kEnterKey);
  ASSERT_TRUE(Session().WaitForExit());
  ASSERT_TRUE(Session().Exit()->exited) << Session().Exit()->Describe();
  EXPECT_EQ(Session().Exit()->code, 0);
  EXPECT_TRUE(SameModes(Session().ModesBefore(), Session().ModesNow()));
  const Screen last = Session().CurrentScreen();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(last.RowText(row), std::string(80, ' ')) << "row " << row;
    // ASSERT stops at the first wrong cell; a screen of the wrong colour would otherwise report
    // 2000 failures.
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(last.At(row, column).PcAttribute(), kHighlightAttribute) << row << "," << column;
  }
}

TEST_F(MenusEndToEnd, EverySectionScreenOpensFromTheSubmenuAndReturnsToIt) {
  Start();
  Press(kEnterKey);
  ASSERT_TRUE(WaitForSubmenuOn(1));
  struct Section {
    int item;
    std::vector<std::string_view> captions;  // one window, and one key, each
  };
  const Section sections[] = {
      {1, {"Personal Information"}},
      {2, {"Objective Information "}},
      {3, {"Education Information 1", "Education Information 2"}},
      {4, {"Work Information 1", "Work Information 2", "Work Information 3", "Work Information 4"}},
      {5, {"Reference Information 1", "Reference Information 2"}},
  };
  // The submenu comes back on the item just visited, so the next one is section.item - current
  // Downs away: 0 for the first section and 1 for each later one.
  int current = 1;
  for (const Section& section : sections) {
    Press(kDownKey, section.item - current);
    current = section.item;
    Press(kEnterKey);
    for (const std::string_view caption : section.captions) {
      // Waiting for the submenu to disappear as well makes sure that the space goes to the
      // section's window.
      ASSERT_TRUE(Session().WaitForScreen(std::string(caption), [caption](const Screen& s) {
        return ScreenShows(s, caption) && !ScreenShows(s, "[ Work on Resume ]");
      }));
      Press(" ");
    }
    ASSERT_TRUE(WaitForSubmenuOn(section.item));
  }
  // One Down from item 5 reaches the submenu's last item, which leads back to the main menu. The
  // bar is then expected on item 6, not on item 1 where the submenu was opened.
  Press(kDownKey);
  Press(kEnterKey);
  EXPECT_TRUE(WaitForMainMenuOn(6));
}

// Through the section submenu into a growing work window and out again, then Exit Program.
void MenusEndToEnd::VisitAWorkWindowAndExit() {
  Press(kEnterKey);
  ASSERT_TRUE(WaitForSubmenuOn(1));
  // Three Downs lead from item 1 to 4, the work section. Later two more reach item 6, the way out,
  // and the main menu's bar on 6 needs one Down to Exit Program.
  Press(kDownKey, 3);
  Press(kEnterKey);
  for (const std::string_view caption :
       {"Work Information 1", "Work Information 2", "Work Information 3", "Work Information 4"}) {
    ASSERT_TRUE(Session().WaitForScreen(std::string(caption), [caption](const Screen& s) {
      return ScreenShows(s, caption) && !ScreenShows(s, "[ Work on Resume ]");
    }));
    Press(" ");
  }
  ASSERT_TRUE(WaitForSubmenuOn(4));
  Press(kDownKey, 2);
  Press(kEnterKey);
  ASSERT_TRUE(WaitForMainMenuOn(6));
  Press(kDownKey);
  Press(kEnterKey);
  ASSERT_TRUE(Session().WaitForExit());
}

TEST_F(MenusEndToEnd, FramesAskTheTerminalToAcknowledgeThemAndNoAnswerReachesTheShellAfter) {
  // The shell the program returns to reports whatever input was left waiting for it.
  SessionOptions options = CareerReaderIn(directory_.Path());
  // The binary is the shell's $0. Once it ends, the shell switches to reads that give up after 0.3
  // seconds, takes up to 64 waiting bytes and prints them between angle brackets, so "<>" means
  // that no late answer was left in the input.
  options.command = {"/bin/sh", "-c",
                     "\"$0\"; stty -icanon -echo min 0 time 3; "
                     "printf 'left over:<%s>' \"$(dd bs=64 count=1 2>/dev/null | od -An -c | "
                     "tr -d ' \\n')\"",
                     CAREER_BINARY};
  Start(options);
  VisitAWorkWindowAndExit();
  const std::string output = Session().RawOutput();
  EXPECT_GE(StatusRequests(output), 10u) << "one for each frame";
  EXPECT_NE(output.find("left over:<>"), std::string::npos)
      << output.substr(output.rfind('\n') + 1);
}

TEST_F(MenusEndToEnd, ATerminalThatNeverAnswersStillSeesEveryScreen) {
  SessionOptions options = CareerReaderIn(directory_.Path());
  // The session leaves the status requests unanswered, yet the same tour has to finish and restore
  // the terminal.
  options.withhold_answers = true;
  Start(options);
  VisitAWorkWindowAndExit();
  EXPECT_EQ(Session().Exit()->code, 0) << Session().Exit()->Describe();
  EXPECT_TRUE(SameModes(Session().ModesBefore(), Session().ModesNow()));
}

// The start-up notice takes more than the second its first frame's request is given, so by the
// main menu the program has stopped asking. Each move then shows at once: a picture waiting for
// an answer would wait for the rest of a second, twice the time allowed here.
TEST_F(MenusEndToEnd, ATerminalThatNeverAnswersSeesEachHighlightMoveAtOnceAfterTheFirstSecond) {
  SessionOptions options = CareerReaderIn(directory_.Path());
  options.withhold_answers = true;
  Start(options);
  constexpr std::chrono::milliseconds kWellUnderASecond{500};
  for (const int item : {2, 3, 4}) {
    Press(kDownKey);
    ASSERT_TRUE(WaitForMainMenuOn(item, kWellUnderASecond));
  }
  Press(kUpKey);
  ASSERT_TRUE(WaitForMainMenuOn(3, kWellUnderASecond));
  // Counted over all output since the start, the highlight moves included. A terminal that does
  // answer is asked at least 10 times in the test of the frames above.
  EXPECT_EQ(StatusRequests(Session().RawOutput()), 1u) << "only the first frame asks";
}

}  // namespace
}  // namespace e2e
