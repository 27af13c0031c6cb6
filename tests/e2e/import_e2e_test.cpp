// An imported resume on a real terminal: career-import writes the files from JSON Resume, and
// the viewer shows them in every work window and on every page of the browser.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/career_fixtures.h"
#include "e2e/pty_session.h"
#include "pc/code_page_437.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kPageLines = 15;
constexpr int kFirstTextRow = 3;

// Runs career-import with its standard error thrown away; gives its exit status.
int RunImporter(const std::vector<std::string>& arguments) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv = {const_cast<char*>(CAREER_IMPORT_BINARY)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lines of a written file, each turned from code page 437 into the UTF-8 a terminal shows.
std::vector<std::string> ShownLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string shown;
    for (const char c : line) pc::AppendUtf8(shown, pc::Cp437ToUnicode(static_cast<uint8_t>(c)));
    lines.push_back(shown);
  }
  return lines;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Stripped(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : Trimmed(text.substr(first));
}

class ImportEndToEnd : public ::testing::Test {
 protected:
  void Import(std::string_view json, std::vector<std::string> options = {}) {
    options.insert(options.begin(), {(fs::path(CAREER_IMPORT_DATA_DIR) / json).string(), "-o",
                                     directory_.Path().string()});
    ASSERT_EQ(RunImporter(options), 0);
  }

  void StartAtTheMainMenu() {
    session_.emplace(CareerReaderIn(directory_.Path()));
    ASSERT_TRUE(session_->WaitForText(20, 23, "Hit any key to continue..."));
    session_->SendKeys(" ");
    ASSERT_TRUE(session_->WaitForScreen("the main menu", [](const Screen& s) {
      return ScreenShows(s, "[ Main Menu ]") && !ScreenShows(s, "Hit any key");
    }));
  }

  ::testing::AssertionResult WaitForSubmenu() {
    return session_->WaitForScreen("the section submenu", [](const Screen& s) {
      return ScreenShows(s, "[ Work on Resume ]") && !ScreenShows(s, "Information");
    });
  }

  TemporaryDirectory directory_;
  std::optional<PtySession> session_;
};

TEST_F(ImportEndToEnd, EveryWorkWindowShowsWhatTheImporterPutInIt) {
  Import("sample.json");
  StartAtTheMainMenu();
  session_->SendKeys(kEnterKey);
  ASSERT_TRUE(WaitForSubmenu());
  for (int i = 0; i < 3; ++i) session_->SendKeys(kDownKey);
  session_->SendKeys(kEnterKey);
  // Each window's employer line, its position line and first description line, as imported.
  const std::vector<std::vector<std::string>> windows = {
      {"Work Information 1", "Example Works Inc.", "2019 to present", "Anytown, NY",
       "Senior Engineer", "Cut nightly batch time from six hours to forty minutes"},
      {"Work Information 2", "Sample Data Corp.", "2015 to 2019", "Othertown, PA", "Programmer",
       "Wrote the billing export"},
      {"Work Information 3", "Skills", " to ", ",", "", "Languages (Expert): C++, Python, SQL"},
      {"Work Information 4", "Languages", " to ", ",", "", "English (Native speaker)"},
  };
  for (size_t n = 0; n < windows.size(); ++n) {
    const int top = 2 + 2 * static_cast<int>(n);
    const int left = 4 + 2 * static_cast<int>(n);
    const std::vector<std::string>& expected = windows[n];
    // Centred text trimmed of its spaces, as the window's lines 2, 3, 4, 6 and 8 show it.
    auto line = [&](const Screen& shown, int number) {
      return Stripped(shown.RowText(top + number, left + 1, 68));
    };
    auto shows_window = [&](const Screen& shown) {
      return shown.RowText(top, left + 2, static_cast<int>(expected[0].size())) == expected[0] &&
             line(shown, 2) == expected[1] && line(shown, 3) == Stripped(expected[2]) &&
             line(shown, 4) == expected[3] && line(shown, 6) == expected[4] &&
             line(shown, 8) == expected[5];
    };
    EXPECT_TRUE(session_->WaitForScreen(expected[0], shows_window));
    session_->SendKeys(" ");
  }
  ASSERT_TRUE(WaitForSubmenu());
}

TEST_F(ImportEndToEnd, TheBrowserPagesThroughTheWholeImportedResume) {
  Import("sample.json");
  const std::vector<std::string> lines = ShownLines(directory_.Path() / "asc$.dat");
  ASSERT_GT(lines.size(), 60u);
  StartAtTheMainMenu();
  session_->SendKeys(kDownKey);
  session_->SendKeys(kEnterKey);
  for (int page = 1; page <= 5; ++page) {
    const int first = (page - 1) * kPageLines;
    const int count = page == 5 ? 3 : kPageLines;
    auto shows_page = [&](const Screen& s) {
      for (int i = 0; i < count; ++i) {
        const size_t index = static_cast<size_t>(first + i);
        const std::string expected = index < lines.size() ? lines[index] : "";
        if (Trimmed(s.RowText(kFirstTextRow + i, 3, 76)) != expected) return false;
      }
      return ScreenShows(s, page == 1   ? "Top of File - PgDn"
                            : page == 5 ? "Bottom of File"
                                        : "PgUp or PgDn");
    };
    EXPECT_TRUE(session_->WaitForScreen("page " + std::to_string(page), shows_page))
        << "expected line " << first + 1 << ": " << lines[static_cast<size_t>(first)];
    session_->SendKeys(kPgDnKey);
  }
  session_->SendKeys(kF10Key);
  EXPECT_TRUE(session_->WaitForScreen(
      "the main menu again", [](const Screen& s) { return ScreenShows(s, "[ Main Menu ]"); }));
}

TEST_F(ImportEndToEnd, AccentedNamesShowAsWrittenAndMissingLettersByTheirBase) {
  Import("accents.json");
  StartAtTheMainMenu();
  session_->SendKeys(kEnterKey);
  ASSERT_TRUE(WaitForSubmenu());
  session_->SendKeys(kEnterKey);
  ASSERT_TRUE(session_->WaitForScreen("the personal window", [](const Screen& s) {
    return ScreenShows(s, "Personal Information") && ScreenShows(s, "José Lukasiewicz-Öztürk") &&
           ScreenShows(s, "Bahnhofstraße 1") && ScreenShows(s, "Zürich, ZH") &&
           ScreenShows(s, "W. jose@example.org");
  }));
}

}  // namespace
}  // namespace e2e
