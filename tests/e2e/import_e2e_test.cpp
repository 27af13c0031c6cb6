// An imported resume on a real terminal: career-import writes the files from JSON Resume, and
// the viewer shows them in every work window and on every page of the browser. And the
// importer as a process: killed part way, two at once, on a small stack, its version.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "e2e/career_fixtures.h"
#include "e2e/pty_session.h"
#include "support/fake_web_directory.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Text lines on one page of the browser: page 3 starts at index (3 - 1) * 15 = 30 of the file.
constexpr int kPageLines = 15;
// The screen row that holds a page's first line of text.
constexpr int kFirstTextRow = 3;

// Starts `command` with its standard output and error in `output` (or thrown away) and
// `environment` added to the test's own.
pid_t Start(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            const fs::path& output = "/dev/null") {
  // The parent returns at once with the child still running, so each call needs a `Wait`, which
  // also reaps the child.
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    // `putenv` keeps the pointer and makes no copy, so the strings must live until `execv`. They
    // do, as the child has its own copy of the caller's memory, and the test's own environment
    // stays as it was.
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    // `execv` finds the end of the arguments by this null pointer. It does not search PATH, so the
    // first element must be a path to the program.
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when `execv` failed. `_exit` skips the exit handlers and buffered output copied
    // from the test process; 127 is the shell's status for a command not found.
    _exit(127);
  }
  return child;
}

// Its exit status, or -1 when a signal ended it.
int Wait(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  // The -1 matches no status that a test expects, so a crash cannot pass for an orderly failure
  // with status 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ImporterCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {CAREER_IMPORT_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

// Runs career-import with its standard error thrown away; gives its exit status.
int RunImporter(const std::vector<std::string>& arguments) {
  return Wait(Start(ImporterCommand(arguments), {}));
}

// A file that cannot be opened reads as an empty string, so a missing report shows up as a failed
// comparison in the caller.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Data(std::string_view json) {
  return (fs::path(CAREER_IMPORT_DATA_DIR) / json).string();
}

// The lines of a written file: UTF-8, as the terminal shows them.
std::vector<std::string> ShownLines(const fs::path& path) {
  // `getline` drops the newline and nothing else: a carriage return would stay on the line and
  // never match the screen.
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Takes spaces off the end only, so that the indentation of a browser line still counts.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Stripped(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // A row of nothing but spaces has no first character to cut from, and `substr` would throw on
  // npos.
  return first == std::string::npos ? std::string() : Trimmed(text.substr(first));
}

// A test calls `Import` first and `StartAtTheMainMenu` after it, so that the viewer finds a
// finished resume when it starts.
class ImportEndToEnd : public ::testing::Test {
 protected:
  void Import(std::string_view json, std::vector<std::string> options = {}) {
    // The JSON file and the target directory go in front of any options that the test adds.
    options.insert(options.begin(), {(fs::path(CAREER_IMPORT_DATA_DIR) / json).string(), "-o",
                                     directory_.Path().string()});
    ASSERT_EQ(RunImporter(options), 0);
  }

  void StartAtTheMainMenu() {
    session_.emplace(CareerReaderIn(directory_.Path()));
    ASSERT_TRUE(session_->WaitForText(20, 23, "Hit any key to continue..."));
    session_->SendKeys(" ");
    // Waits for the prompt to go as well as for the menu to come, so that the next key is not sent
    // while the start screen is still up.
    ASSERT_TRUE(session_->WaitForScreen("the main menu", [](const Screen& s) {
      return ScreenShows(s, "[ Main Menu ]") && !ScreenShows(s, "Hit any key");
    }));
  }

  ::testing::AssertionResult WaitForSubmenu() {
    // The section windows have "Information" in their titles, so its absence shows that they have
    // closed and the submenu has the keys again.
    return session_->WaitForScreen("the section submenu", [](const Screen& s) {
      return ScreenShows(s, "[ Work on Resume ]") && !ScreenShows(s, "Information");
    });
  }

  TemporaryDirectory directory_;
  // Optional because the viewer may start only after the import. Declared after the directory, it
  // is destroyed before it.
  std::optional<PtySession> session_;
};

TEST_F(ImportEndToEnd, EveryWorkWindowShowsWhatTheImporterPutInIt) {
  Import("sample.json");
  StartAtTheMainMenu();
  session_->SendKeys(kEnterKey);
  ASSERT_TRUE(WaitForSubmenu());
  // Three steps down from the first entry reach the fourth, the work section.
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
    // Each window opens two rows lower and two columns further right than the last: the first at
    // row 2, column 4, the fourth at row 8, column 10.
    const int top = 2 + 2 * static_cast<int>(n);
    const int left = 4 + 2 * static_cast<int>(n);
    const std::vector<std::string>& expected = windows[n];
    // Centred text trimmed of its spaces, as the window's lines 2, 3, 4, 6 and 8 show it.
    auto line = [&](const Screen& shown, int number) {
      return Stripped(shown.RowText(top + number, left + 1, 68));
    };
    // All lines are tested on one screen, so a half-drawn window is waited out. The expected dates
    // are stripped like the row they are compared with: " to ", from an entry without dates,
    // becomes "to".
    auto shows_window = [&](const Screen& shown) {
      return shown.RowText(top, left + 2, static_cast<int>(expected[0].size())) == expected[0] &&
             line(shown, 2) == expected[1] && line(shown, 3) == Stripped(expected[2]) &&
             line(shown, 4) == expected[3] && line(shown, 6) == expected[4] &&
             line(shown, 8) == expected[5];
    };
    EXPECT_TRUE(session_->WaitForScreen(expected[0], shows_window));
    // Any key moves on to the next window; after the fourth it leads back to the submenu awaited
    // below.
    session_->SendKeys(" ");
  }
  ASSERT_TRUE(WaitForSubmenu());
}

TEST_F(ImportEndToEnd, TheBrowserPagesThroughTheWholeImportedResume) {
  Import("sample.json");
  const std::vector<std::string> lines = ShownLines(directory_.Path() / "asc$.dat");
  // Four full pages are 60 lines, so more than 60 means that there is a fifth. It also keeps the
  // index in the failure message valid, as `first` is at most 60.
  ASSERT_GT(lines.size(), 60u);
  StartAtTheMainMenu();
  session_->SendKeys(kDownKey);
  session_->SendKeys(kEnterKey);
  for (int page = 1; page <= 5; ++page) {
    const int first = (page - 1) * kPageLines;
    // On the last page only three rows are compared, from index 60 on; those past the end of the
    // file must be blank.
    const int count = page == 5 ? 3 : kPageLines;
    auto shows_page = [&](const Screen& s) {
      for (int i = 0; i < count; ++i) {
        const size_t index = static_cast<size_t>(first + i);
        const std::string expected = index < lines.size() ? lines[index] : "";
        if (Trimmed(s.RowText(kFirstTextRow + i, 3, 76)) != expected) return false;
      }
      // The hint at the foot tells the first, the middle and the last pages apart, so a page is
      // not accepted with the hint of its neighbour.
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

// The viewer is expected to show é, Ö, ü and ß as they are, while the name Lukasiewicz starts with
// a plain L.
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

// Every resume file of a directory with its bytes; other entries as "<other>".
using FileSet = std::map<std::string, std::string>;

// Two of these maps are equal only when names and contents all match, which lets the tests below
// compare whole directories with ==.
FileSet FilesIn(const fs::path& directory) {
  FileSet files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? ReadAll(entry.path()) : "<other>";
  return files;
}

bool HasLeftover(const FileSet& files) {
  for (const auto& [name, bytes] : files)
    if (name.starts_with(".career-import-")) return true;
  return false;
}

// Two resumes that differ in every file but the settings, each imported once as it should be.
class ReplacementEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // These undisturbed imports are the yardstick: whatever a killed or competing import leaves is
    // compared with them byte for byte.
    for (auto [json, set] : {std::pair{"sample.json", &old_}, std::pair{"nine_jobs.json", &new_}}) {
      const fs::path site = scratch_.Path() / json;
      ASSERT_EQ(RunImporter({Data(json), "-o", site.string()}), 0);
      *set = FilesIn(site);
    }
  }

  // A directory holding the old set.
  fs::path OldSite(int round) {
    const fs::path site = scratch_.Path() / ("site" + std::to_string(round));
    // An EXPECT, because the ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    EXPECT_EQ(RunImporter({Data("sample.json"), "-o", site.string()}), 0);
    return site;
  }

  // The web program's stand-in, made once.
  fs::path Web() {
    const fs::path web = scratch_.Path() / "web";
    if (!fs::exists(web)) testing_support::MakeFakeWebDirectory(web);
    return web;
  }

  pid_t StartSlowImport(std::string_view json, const fs::path& site) {
    // Returns while the import is still running, so that it can be killed or raced. The site
    // already holds a set, hence --force.
    return Start(ImporterCommand({Data(json), "-o", site.string(), "--force"}), k_slow_renames_);
  }

  // The preloaded library stretches the time in which a set is half replaced: at 20 ms a rename,
  // ten renames take 200 ms. AddressSanitizer objects to a library loaded ahead of its runtime,
  // and the last setting turns that check off.
  const std::vector<std::string> k_slow_renames_ = {"LD_PRELOAD=" CAREER_SLOW_RENAME,
                                                    "CAREER_TEST_RENAME_DELAY_US=20000",
                                                    "ASAN_OPTIONS=verify_asan_link_order=0"};
  TemporaryDirectory scratch_;
  FileSet old_;
  FileSet new_;
};

TEST_F(ReplacementEndToEnd, AKilledImportLeavesTheOldSetTheNewOrOneTheNextRunCompletes) {
  // The fixed seed gives the same delays, from 0 to 0.4 seconds, on every run; where in the import
  // each kill lands still depends on the machine.
  std::mt19937 random(17);
  std::uniform_int_distribution<int> moment_us(0, 400000);
  int stopped_in_the_middle = 0;
  for (int round = 0; round < 30; ++round) {
    const fs::path site = OldSite(round);
    const pid_t import = StartSlowImport("nine_jobs.json", site);
    usleep(static_cast<useconds_t>(moment_us(random)));
    // SIGKILL cannot be caught, so the import gets no chance to tidy up after itself.
    kill(import, SIGKILL);
    // The directory may be read only once the process is gone. The status is ignored, as the
    // import may have finished before the signal came.
    Wait(import);
    const FileSet killed = FilesIn(site);
    // The kill came before the first change or after the last, so there is nothing to recover.
    if (killed == old_ || killed == new_) continue;
    ++stopped_in_the_middle;
    // Anything else is a stopped import that --check refuses, career-publish will not publish,
    // and the next run completes or undoes.
    ASSERT_TRUE(HasLeftover(killed)) << "round " << round;
    // One file serves each command in turn, since `Start` empties it on opening.
    const fs::path report = scratch_.Path() / "check.txt";
    EXPECT_EQ(Wait(Start({CAREER_BINARY, "--check", site.string()}, {}, report)), 1);
    EXPECT_NE(ReadAll(report).find("left by a career-import that was stopped part way"),
              std::string::npos)
        << ReadAll(report);
    const fs::path published = scratch_.Path() / ("published" + std::to_string(round));
    EXPECT_EQ(Wait(Start({CAREER_PUBLISH_BINARY, site.string(), "-o", published.string(),
                          "--web-dir=" + Web().string()},
                         {}, report)),
              1);
    EXPECT_NE(ReadAll(report).find("stopped part way"), std::string::npos) << ReadAll(report);
    EXPECT_FALSE(fs::exists(published));
    // The run refuses to replace a set without --force, hence the 1, yet it must first settle what
    // the stopped import left, which the comparison below checks.
    EXPECT_EQ(RunImporter({Data("nine_jobs.json"), "-o", site.string()}), 1);  // no --force
    const FileSet next = FilesIn(site);
    EXPECT_TRUE(next == old_ || next == new_) << "round " << round;
  }
  EXPECT_GT(stopped_in_the_middle, 0);  // else the kills missed the import altogether
}

TEST_F(ReplacementEndToEnd, TwoImportsAtOnceTakeTurnsAndEachPutsAWholeSetInPlace) {
  for (int round = 0; round < 12; ++round) {
    const fs::path site = OldSite(round);
    const pid_t first = StartSlowImport("nine_jobs.json", site);
    const pid_t second = StartSlowImport("sample.json", site);
    // Both must succeed: the one that comes second has to wait for the other, not give up. Which
    // set stays depends on who was last, so either is accepted.
    EXPECT_EQ(Wait(first), 0);
    EXPECT_EQ(Wait(second), 0);
    const FileSet after = FilesIn(site);
    EXPECT_TRUE(after == old_ || after == new_) << "round " << round;
  }
}

TEST(ImporterProcess, RunsOnA64KiBStack) {
  TemporaryDirectory scratch;
  const fs::path site = scratch.Path() / "site";
  // After the script, sh takes the next argument as $0, here the importer, and the rest as $@. The
  // limit, in KiB, carries over through `exec`, and the status is the importer's own.
  EXPECT_EQ(Wait(Start({"/bin/sh", "-c", "ulimit -s 64 && exec \"$0\" \"$@\"", CAREER_IMPORT_BINARY,
                        Data("sample.json"), "-o", site.string()},
                       {})),
            0);
  EXPECT_EQ(FilesIn(site).size(), 11u);  // the ten and the record of them
  // Replacing them reads each back to see that it is as the import wrote it.
  EXPECT_EQ(Wait(Start({"/bin/sh", "-c", "ulimit -s 64 && exec \"$0\" \"$@\"", CAREER_IMPORT_BINARY,
                        Data("nine_jobs.json"), "-o", site.string(), "--force"},
                       {})),
            0);
}

TEST(ImporterProcess, RunningOutOfMemoryIsOneLineAndExitStatus1) {
  if (CAREER_UNDER_SANITIZER) GTEST_SKIP() << "the sanitizers need more address space";
  TemporaryDirectory scratch;
  const fs::path input = scratch.Path() / "many.json";
  {
    // The braces close the stream, so the whole input is on disk before the importer opens it.
    std::ofstream json(input);
    json << R"({"basics": {"name": "A"}, "work": [)";
    // About 14 MB: under the bound, and more than the limit below leaves room for.
    for (int i = 0; i < 300000; ++i)
      json << (i ? "," : "") << R"({"name": "E)" << i << R"(", "highlights": ["a", "b"]})";
    json << "]}";
  }
  const fs::path out = scratch.Path() / "out.txt";
  // The limit on address space is in KiB, so 30000 is about 30 MB, and the input alone is nearly
  // half of that.
  EXPECT_EQ(
      Wait(Start({"/bin/sh", "-c", "ulimit -v 30000 && exec \"$0\" \"$@\"", CAREER_IMPORT_BINARY,
                  input.string(), "-o", (scratch.Path() / "site").string()},
                 {}, out)),
      1);
  // Both output streams go to this file, so an exact match rules out any other message beside this
  // one.
  EXPECT_EQ(ReadAll(out), "career-import: error: out of memory\n");
}

TEST(ImporterProcess, VersionAndEveryManPageFooterGiveTheSameVersion) {
  TemporaryDirectory scratch;
  const fs::path out = scratch.Path() / "version.txt";
  EXPECT_EQ(Wait(Start({CAREER_IMPORT_BINARY, "--version"}, {}, out)), 0);
  EXPECT_EQ(ReadAll(out), "career-import " CAREER_VERSION "\n");
  int pages = 0;
  for (const fs::directory_entry& page : fs::directory_iterator(CAREER_MAN_DIR)) {
    std::ifstream in(page.path());
    std::string line;
    // Reads up to the title line, whose footer field holds the version. A page without such a line
    // is read to its end.
    while (std::getline(in, line) && !line.starts_with(".TH ")) {
    }
    EXPECT_NE(line.find("\"Career Reader " CAREER_VERSION "\""), std::string::npos)
        << page.path() << ": " << line;
    ++pages;
  }
  // Keeps the loop from passing with nothing checked when the directory is empty.
  EXPECT_GE(pages, 2);
}

}  // namespace
}  // namespace e2e
