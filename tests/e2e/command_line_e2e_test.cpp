// The built program's command line run as a shell runs it, with standard output and standard
// error read apart and no terminal: every option's output and exit status, --check on broken
// and sample resumes, and --show printing the screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/career_fixtures.h"

namespace e2e {
namespace {

// Runs the program to its end in `directory` with stdin from /dev/null, in `locale`.
Completed RunProgram(const std::vector<std::string>& arguments,
                     const std::filesystem::path& directory,
                     const std::string& locale = "C.UTF-8") {
  // The default locale is a UTF-8 one so that box lines and accented letters can come out as they
  // are; the test for plain ASCII output passes "C" instead.
  return RunToCompletion(CAREER_BINARY, arguments, directory, locale);
}

// Starts with a newline because it is glued to a message that has none of its own. The three cases
// that use it expect status 2; the cases with status 1 end their message themselves and show no
// usage.
constexpr std::string_view kUsageTail =
    "\nUsage: career-reader [OPTION]... [DIR]\nTry 'career-reader --help' for more information.\n";
// Serves both as the whole output of a check and as the first line of a --show, so it has to stay
// one line that ends in its newline.
constexpr std::string_view kClean = "no errors, no warnings in the resume's 10 files.\n";

// One run of the program and what it must give. The cases fill it by position in braces, so a new
// field belongs at the end with a default, as `out_is_start` has, or every case has to change.
struct CommandCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  std::vector<std::string> arguments;
  std::string out;  // exact, or its first line when `out_is_start`
  // Compared in full even when `out_is_start` is set; an empty string therefore demands that
  // nothing is written to standard error.
  std::string err;
  // In the cases below, 0 is success, 1 a resume directory that cannot be opened and 2 a mistake
  // in the command line.
  int status;
  bool out_is_start = false;
};

// GoogleTest finds this by the argument's type when it prints a parameter, so it must stay in the
// same namespace as the struct. Without it a failure would show the struct as raw bytes.
void PrintTo(const CommandCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

class CommandLineEndToEnd : public ::testing::TestWithParam<CommandCase> {};

// The cases run in a scratch copy of the bundled sample; DIR arguments name other places.
TEST_P(CommandLineEndToEnd, PrintsWhatItShouldAndExitsWithItsStatus) {
  const CommandCase& c = GetParam();
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  // A regular file where a directory is asked for gives "Not a directory" rather than "No such
  // file". It lies there for the other cases too, so "CheckHere" also shows that a stray file
  // brings no warning.
  WriteFile(directory.Path(), "a-file", "not a directory\n");
  const Completed completed = RunProgram(c.arguments, directory.Path());
  if (c.out_is_start) {
    // The + 1 keeps the newline in the comparison. With no newline in the output, `find` gives
    // npos, npos + 1 wraps to 0 and the text compared is empty, so the case fails instead of
    // passing by accident.
    EXPECT_EQ(completed.out.substr(0, completed.out.find('\n') + 1), c.out);
  } else {
    EXPECT_EQ(completed.out, c.out);
  }
  EXPECT_EQ(completed.err, c.err);
  EXPECT_EQ(completed.status, c.status);
}

// The function at the end names each test after its case, such as
// Cases/CommandLineEndToEnd.PrintsWhatItShouldAndExitsWithItsStatus/Help, so one case can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineEndToEnd,
    ::testing::Values(
        CommandCase{"Help", {"--help"}, "Usage: career-reader [OPTION]... [DIR]\n", "", 0, true},
        CommandCase{"Version", {"-V"}, "career-reader " CAREER_VERSION "\n", "", 0},
        CommandCase{"CheckHere", {"--check"}, std::string(kClean), "", 0},
        CommandCase{
            "CheckTheSampleByName", {"--check", CAREER_SAMPLE_DIR}, std::string(kClean), "", 0},
        CommandCase{"UnknownOption",
                    {"--colour"},
                    "",
                    "career-reader: unknown option '--colour'" + std::string(kUsageTail),
                    2},
        CommandCase{"TwoDirectories",
                    {"one", "two"},
                    "",
                    "career-reader: one resume directory only, not 'one' and 'two'" +
                        std::string(kUsageTail),
                    2},
        CommandCase{"UnknownSection",
                    {"--show", "hobbies"},
                    "",
                    "career-reader: --show takes personal, objective, education, work, "
                    "references or browse, not 'hobbies'" +
                        std::string(kUsageTail),
                    2},
        CommandCase{"MissingDirectory",
                    {"no-such-dir"},
                    "",
                    "career-reader: cannot open the resume directory \"no-such-dir\": No such file "
                    "or directory\n",
                    1},
        CommandCase{"DirectoryThatIsAFile",
                    {"--check", "a-file"},
                    "",
                    "career-reader: cannot open the resume directory \"a-file\": Not a directory\n",
                    1},
        // A name is outside text: one that would retitle the terminal is written out instead.
        CommandCase{"DirectoryNamedWithControlCharacters",
                    {"\x1b]2;PWNED\a"},
                    "",
                    "career-reader: cannot open the resume directory \"\\e]2;PWNED\\x07\": No "
                    "such file or directory\n",
                    1},
        CommandCase{
            "ShowStartsWithTheCheck", {"--show", "references"}, std::string(kClean), "", 0, true}),
    [](const ::testing::TestParamInfo<CommandCase>& param) { return param.param.name; });

// Puts three different faults in three files of one good sample and compares the whole report, so
// the order of the files, the places and the final count are all fixed by it.
TEST(CheckEndToEnd, ABrokenResumeGivesEveryProblemAndStatusOne) {
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  WriteFile(directory.Path(), "resume$.per",
            "Applicant Name\r\nFlat 3, 12 High Street\r\nAnytown\r\nNY\r\n10001\r\n555-0100\r\n"
            "555-0199\r\n");
  // The third line holds 32, the first value above the range of 0 to 31, so this tests the very
  // edge of it.
  WriteFile(directory.Path(), "resume$.cfg", "1\r\n1\r\n32\r\n1\r\n");
  // A missing file has no line or column to name, so its message starts with the file name alone.
  std::filesystem::remove(directory.Path() / "resume$.wk3");
  const Completed completed = RunProgram({"--check"}, directory.Path());
  EXPECT_EQ(completed.out,
            "resume$.cfg:3:1: error: field 3 (console foreground colour) is 32, outside 0 to 31 "
            "(16 and above blink) (Error 5 at start-up, after the backdrop is drawn)\n"
            "resume$.per:2:7: error: 8 fields where 7 are expected; the comma after \"Flat 3\" "
            "starts a new field; put the field in double quotes; record 1 now ends on line 6 "
            "(Error 62 when \"Personal Data\" is chosen)\n"
            "resume$.wk3: error: file not found (Error 53 when \"Work Experience\" is chosen); "
            "it holds 10 fields: employer, from, to, city, state, position, description line 1, "
            "description line 2, description line 3 and description line 4\n"
            "3 errors, no warnings in the resume's 10 files.\n");
  // What is wrong with a resume is the output of a check, not a failure of the program, so it all
  // goes to standard output.
  EXPECT_EQ(completed.err, "");
  EXPECT_EQ(completed.status, 1);
}

// UTF-8 with Unix line ends: clean but for the curly quotes, which show by their plain forms;
// the places name the directory as it was given.
TEST(CheckEndToEnd, TheUtf8SampleHasNoErrorsAndNamesOnlyItsCurlyQuotes) {
  const std::string dir = CAREER_UTF8_SAMPLE_DIR;
  const Completed completed = RunProgram({dir, "--check"}, "/");
  // One warning for each curly quote: one in resume$.per, two in RESUME$.OBJ and three in asc$.dat
  // make the six of the last line. At 2:12 stands the apostrophe of "14 Rue de l'Église", its
  // twelfth character.
  EXPECT_EQ(completed.out, dir + "/resume$.per:2:12: warning: \"’\" (U+2019) shows as \"'\"\n" +
                               dir + "/RESUME$.OBJ:4:8: warning: \"“\" (U+201C) shows as '\"'\n" +
                               dir + "/RESUME$.OBJ:4:15: warning: \"”\" (U+201D) shows as '\"'\n" +
                               dir + "/asc$.dat:2:12: warning: \"’\" (U+2019) shows as \"'\"\n" +
                               dir + "/asc$.dat:9:30: warning: \"“\" (U+201C) shows as '\"'\n" +
                               dir +
                               "/asc$.dat:9:37: warning: \"”\" (U+201D) shows as '\"'\n"
                               "no errors, 6 warnings in the resume's 10 files.\n");
  // Warnings alone leave the status at 0; it takes an error to make it 1.
  EXPECT_EQ(completed.status, 0);
}

// Outside a UTF-8 locale nothing above 127 is written: the characters of the messages are
// written out, and the screens drawn in the viewer's ASCII look-alikes.
TEST(CheckEndToEnd, OutsideAUtf8LocaleWritesAsciiAlone) {
  const Completed check = RunProgram({"--check", CAREER_UTF8_SAMPLE_DIR}, "/", "C");
  EXPECT_NE(check.out.find("/resume$.per:2:12: warning: \"\\u{2019}\" (U+2019) shows as \"'\"\n"),
            std::string::npos)
      << check.out;
  EXPECT_TRUE(check.out.ends_with("no errors, 6 warnings in the resume's 10 files.\n"))
      << check.out;
  // The section is joined with an equals sign here and given as a separate argument in other
  // tests, so both spellings are covered.
  const Completed show = RunProgram({"--show=personal", CAREER_UTF8_SAMPLE_DIR}, "/", "C");
  EXPECT_NE(show.out.find("|               Zoe Nunez              |"), std::string::npos)
      << show.out;
  for (const std::string* out : {&check.out, &show.out}) {
    // The cast matters where char is signed: there a byte such as 0xC3 is negative and would pass
    // as less than 0x80.
    EXPECT_TRUE(std::all_of(out->begin(), out->end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  }
}

TEST(CheckEndToEnd, AFileTooLargeToReadIsNamedAsSuch) {
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  // 16 shifted left by 20 is 16,777,216 bytes, exactly 16 MiB. The limit is "less than 16 MiB", so
  // this is the smallest size that must be refused.
  std::filesystem::resize_file(directory.Path() / "resume$.wk2", std::uintmax_t{16} << 20);
  const Completed completed = RunProgram({"--check"}, directory.Path());
  EXPECT_EQ(completed.out,
            "resume$.wk2: error: the file is too large: the viewer reads files of less than 16 "
            "MiB (Error 7 when \"Work Experience\" is chosen)\n"
            "1 error, no warnings in the resume's 10 files.\n");
  EXPECT_EQ(completed.status, 1);
}

// Links of every kind on a real disk: each linked file is named with where it points, and one
// that cannot be followed is an error as well, as it is for the viewer.
TEST(CheckEndToEnd, NamesEveryResumeFileThatIsALink) {
  namespace fs = std::filesystem;
  TemporaryDirectory directory;
  // The resume sits one level down so that a link can lead out of it, as "../private.txt" does,
  // and so that the report's places start with "cv/".
  const fs::path resume = directory.Path() / "cv";
  fs::create_directory(resume);
  CopySampleResume(resume);
  // Moved out and linked back, the file can still be read, so this gives a warning and no error.
  fs::rename(resume / "asc$.dat", directory.Path() / "private.txt");
  fs::create_symlink("../private.txt", resume / "asc$.dat");
  fs::create_hard_link(resume / "resume$.per", directory.Path() / "elsewhere");
  fs::remove(resume / "resume$.ref");
  // The target does not exist: the link is warned about, and the file counts as not found.
  fs::create_symlink("gone", resume / "resume$.ref");
  fs::remove(resume / "resume$.wk4");
  // A link to itself can never be followed to its end. That is another failure than a missing
  // target, hence "cannot be read" for this one.
  fs::create_symlink("resume$.wk4", resume / "resume$.wk4");
  fs::rename(resume / "resume$.wk3", resume / "inside");
  fs::create_symlink("inside", resume / "resume$.wk3");
  const Completed completed = RunProgram({"--check", "cv"}, directory.Path());
  // Each line is looked for on its own, so their order is left open; the totals below make sure
  // that nothing else was reported.
  for (const std::string_view line : {
           "cv/resume$.per: warning: the file has 2 names (hard links)",
           "cv/resume$.wk3: warning: the file is a symbolic link to \"inside\"",
           "cv/resume$.wk4: warning: the file is a symbolic link to \"resume$.wk4\"",
           "cv/resume$.wk4: error: the file cannot be read",
           "cv/resume$.ref: warning: the file is a symbolic link to \"gone\"",
           "cv/resume$.ref: error: file not found",
           "cv/asc$.dat: warning: the file is a symbolic link to \"../private.txt\"",
       }) {
    EXPECT_NE(completed.out.find(line), std::string::npos) << line << "\n" << completed.out;
  }
  // The five warnings are one for each linked file; the two errors are the dangling link and the
  // link to itself.
  EXPECT_TRUE(completed.out.ends_with("2 errors, 5 warnings in the resume's 10 files.\n"))
      << completed.out;
  EXPECT_EQ(completed.status, 1);
}

TEST(ShowEndToEnd, TheUtf8SamplesPersonalWindowShowsItsAccentedName) {
  const Completed completed = RunProgram({"--show=personal", CAREER_UTF8_SAMPLE_DIR}, "/");
  EXPECT_EQ(completed.status, 0);
  // Cuts off the check's own lines, which come first. If the heading is missing, `substr` throws
  // on npos and the test fails there.
  const std::string screen = completed.out.substr(completed.out.find("Personal Data, window 1"));
  // The window is 38 columns wide inside its borders: 15 spaces, 9 letters and 14 spaces. The
  // padding must count characters, since the accented letters take two bytes each.
  EXPECT_NE(screen.find("║               Zoë Núñez              ║"), std::string::npos) << screen;
  EXPECT_NE(screen.find("║          14 Rue de l'Église          ║"), std::string::npos) << screen;
  EXPECT_NE(screen.find("║             Montréal, QC             ║"), std::string::npos) << screen;
}

TEST(ShowEndToEnd, BrowsePrintsFivePagesOf25Rows) {
  const Completed completed = RunProgram({"--show", "browse", CAREER_SAMPLE_DIR}, "/");
  EXPECT_EQ(completed.status, 0);
  size_t pages = 0;
  // Counts headings by their ending, " of 5:" and a newline, so the total in each heading is
  // checked along with their number.
  for (size_t at = completed.out.find(" of 5:\n"); at != std::string::npos;
       at = completed.out.find(" of 5:\n", at + 1))
    ++pages;
  EXPECT_EQ(pages, 5u);
  const size_t rows =
      static_cast<size_t>(std::count(completed.out.begin(), completed.out.end(), '\n'));
  // That is 1 + 5 * 27 = 136 newlines. The sum holds because the bundled sample is clean and its
  // check is a single line.
  EXPECT_EQ(rows, 1 + 5 * (2 + 25))
      << "the summary, and a blank line, a heading and 25 rows a page";
}

}  // namespace
}  // namespace e2e
