// The viewer given a resume directory on its command line, on a real terminal: the UTF-8 sample
// with its accented names and Unix line ends shown right in the windows and the browser, the
// interpreter of "Exit to DOS Shell" starting in that directory, and an error in a resume file
// followed by the line that points to the checker.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/career_fixtures.h"
#include "e2e/pty_session.h"

namespace e2e {
namespace {

std::string Times(std::string_view key, int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += key;
  return keys;
}

// The program started elsewhere, with the resume directory on its command line.
SessionOptions ReaderOf(const std::filesystem::path& resume, const std::filesystem::path& from) {
  SessionOptions options = CareerReaderIn(from);
  options.command.push_back(resume.string());
  return options;
}

void PassTheNotice(PtySession& session) {
  ASSERT_TRUE(session.WaitForText(20, 23, "Hit any key to continue..."));
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForScreen(
      "the main menu", [](const Screen& s) { return ScreenShows(s, "[ Main Menu ]"); }));
}

TEST(ResumeDirectory, TheUtf8SampleShowsItsAccentedLettersInTheWindowsAndTheBrowser) {
  TemporaryDirectory elsewhere;
  PtySession session(ReaderOf(CAREER_UTF8_SAMPLE_DIR, elsewhere.Path()));
  PassTheNotice(session);
  session.SendKeys("\r");  // View Resume Sections
  ASSERT_TRUE(session.WaitForScreen(
      "the submenu", [](const Screen& s) { return ScreenShows(s, "[ Work on Resume ]"); }));
  session.SendKeys("\r");  // Personal Data
  ASSERT_TRUE(session.WaitForScreen("the personal window", [](const Screen& s) {
    return ScreenShows(s, "W. zoe.nunez@example.org") && !ScreenShows(s, "[ Work on Resume ]");
  }));
  const Screen personal = session.CurrentScreen();
  EXPECT_EQ(personal.RowText(7, 10, 40), "║               Zoë Núñez              ║");
  EXPECT_EQ(personal.RowText(8, 10, 40), "║          14 Rue de l'Église          ║");
  EXPECT_EQ(personal.RowText(9, 10, 40), "║             Montréal, QC             ║");
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForScreen(
      "the submenu again", [](const Screen& s) { return ScreenShows(s, "[ Work on Resume ]"); }));
  // Work Experience: the fourth window's empty description line is a blank line of its file.
  session.SendKeys(Times(kDownKey, 3) + "\r   ");
  ASSERT_TRUE(session.WaitForScreen("the fourth work window", [](const Screen& s) {
    return ScreenShows(s, "Work Information 4") && ScreenShows(s, "Held weekly office hours.");
  }));
  const Screen work = session.CurrentScreen();
  EXPECT_EQ(work.RowText(10, 11, 68).find("Université de Montréal"), 23u);
  EXPECT_EQ(work.RowText(18, 11, 68), std::string(68, ' '));
  EXPECT_NE(work.RowText(19, 11, 68).find("Held weekly office hours."), std::string::npos);
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForScreen("the submenu once more", [](const Screen& s) {
    return ScreenShows(s, "[ Work on Resume ]");
  }));
  session.SendKeys(Times(kDownKey, 2) + "\r");  // Return to Main Menu
  ASSERT_TRUE(session.WaitForScreen("the main menu", [](const Screen& s) {
    return ScreenShows(s, "[ Main Menu ]") && !ScreenShows(s, "[ Work on Resume ]");
  }));
  // Back from the submenu the highlight stands on item 6; Browse Resume is item 2.
  session.SendKeys(Times(kUpKey, 4) + "\r");
  ASSERT_TRUE(session.WaitForScreen("the browser", [](const Screen& s) {
    return ScreenShows(s, "Display Resume") && ScreenShows(s, "Montréal, QC H2X 1Y4");
  }));
  const Screen browser = session.CurrentScreen();
  EXPECT_EQ(browser.RowText(3, 3, 12), "Zoë Núñez   ");
  EXPECT_EQ(browser.RowText(4, 3, 40), "14 Rue de l'Église, Montréal, QC H2X 1Y4");
}

TEST(ResumeDirectory, TheShellStartsInTheResumeDirectory) {
  TemporaryDirectory resume;
  TemporaryDirectory elsewhere;
  CopySampleResume(resume.Path());
  const std::filesystem::path stub = elsewhere.Path() / "where";
  std::ofstream(stub) << "#!/bin/sh\npwd > \"$0.out\"\n";
  ::chmod(stub.c_str(), 0755);
  SessionOptions options = ReaderOf(resume.Path(), elsewhere.Path());
  options.comspec = stub.string();
  PtySession session(options);
  PassTheNotice(session);
  session.SendKeys(Times(kUpKey, 2) + "\r");  // Exit to DOS Shell
  ASSERT_TRUE(session.WaitForScreen("the menu after the shell", [&](const Screen& s) {
    return ScreenShows(s, "[ Main Menu ]") && std::filesystem::exists(stub.string() + ".out");
  }));
  std::ostringstream where;
  where << std::ifstream(stub.string() + ".out").rdbuf();
  EXPECT_EQ(std::filesystem::path(where.str().substr(0, where.str().size() - 1)),
            std::filesystem::canonical(resume.Path()));
}

TEST(ResumeDirectory, AnErrorInAResumeFilePointsToTheCheckOfThatDirectory) {
  TemporaryDirectory parent;
  const std::filesystem::path resume = parent.Path() / "my resume";
  std::filesystem::create_directory(resume);
  CopySampleResume(resume);
  std::filesystem::remove(resume / "resume$.cfg");
  PtySession session(ReaderOf(resume, parent.Path()));
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit()->code, 53);
  EXPECT_EQ(session.Stderr(),
            "Error 53: file not found in resume$.cfg\n"
            "career-reader: to see every problem in the resume's files, with its line and what "
            "to do, run: career-reader --check '" +
                resume.string() + "'\n");
}

// A directory's name and an interpreter's are outside text: on stderr, whatever they hold
// reaches the user's terminal written out, never as the commands it would be.
TEST(ResumeDirectory, NamesInTheReportsOnStderrAreEscaped) {
  TemporaryDirectory parent;
  const std::filesystem::path resume = parent.Path() / "cv\x1b]2;PWNED\a";
  std::filesystem::create_directory(resume);
  CopySampleResume(resume);
  std::filesystem::remove(resume / "resume$.cfg");
  PtySession session(ReaderOf(resume, parent.Path()));
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Stderr(),
            "Error 53: file not found in resume$.cfg\n"
            "career-reader: to see every problem in the resume's files, with its line and what "
            "to do, run: career-reader --check '" +
                parent.Path().string() + "/cv\\e]2;PWNED\\x07'\n");
}

TEST(ResumeDirectory, AnInterpreterThatCannotStartIsNamedEscapedOnStderr) {
  TemporaryDirectory resume;
  CopySampleResume(resume.Path());
  SessionOptions options = ReaderOf(resume.Path(), resume.Path());
  options.comspec = "/no-such\x1b]2;PWNED\a";
  PtySession session(options);
  PassTheNotice(session);
  session.SendKeys(Times(kUpKey, 2) + "\r");  // Exit to DOS Shell
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit()->code, 53) << session.Exit()->Describe();
  EXPECT_EQ(session.Stderr(), "Error 53: file not found in /no-such\\e]2;PWNED\\x07 (COMSPEC)\n");
}

}  // namespace
}  // namespace e2e
