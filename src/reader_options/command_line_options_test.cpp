/*
 * Checks how command lines become a CommandLineOptions, and how the hint to run a check spells a
 * directory. A table of cases feeds one parameterised test, which parses the words of a case and
 * compares action, directory, section and the complete error text. Two plain tests follow: one
 * parses several times in a row to show that no state is carried over, the other walks a directory
 * name through shell quoting and then escaping for the terminal.
 */
#include "reader_options/command_line_options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace reader_options {
namespace {

// Puts the program's name in front, as argv has it, so that the cases list just what a user types
// after it. The words are taken by value because the insertion changes them.
CommandLineOptions Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "career-reader");
  return ParseCommandLine(words, pc::MessageCharset::kUtf8);
}

// One row of the table: the words typed and the fields expected from them. An empty problem means
// that the parse must succeed without any error text.
struct CommandLineCase {
  const char* name;
  std::vector<std::string> words;
  Action action;
  std::string directory;
  std::optional<resume::ResumePart> show;
  std::string problem;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print a
// parameter. Without it a failure would show the struct as raw bytes.
void PrintTo(const CommandLineCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

// The empty fixture does no set-up; it ties TEST_P to the type that GetParam returns.
class ReaderCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ReaderCommandLineTest, ParsesIntoOneOptionsStruct) {
  const CommandLineCase& c = GetParam();
  const CommandLineOptions options = Parse(c.words);
  EXPECT_EQ(options.action, c.action);
  EXPECT_EQ(options.directory, c.directory);
  EXPECT_EQ(options.show, c.show);
  // Compared on success too, so a valid command line must leave the text empty.
  EXPECT_EQ(options.problem, c.problem);
}

// Wraps the part that differs between errors in the lines they share: the program's name before
// it, the usage line and the pointer to --help after it. The cases thereby pin the whole output,
// down to the last line feed.
std::string Problem(std::string_view what) {
  return "career-reader: " + std::string(what) +
         "\nUsage: career-reader [OPTION]... [DIR]\nTry 'career-reader --help' for more "
         "information.\n";
}

using resume::ResumePart;

// The lambda makes each case's name the last part of its test's name, so names must be unique and
// hold just letters, digits and underscores. In the case with \x9b the literal is split before
// "1m", because a hex escape takes every hex digit that follows and would swallow the 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderCommandLineTest,
    ::testing::Values(
        CommandLineCase{"Nothing", {}, Action::kView, "", std::nullopt, ""},
        CommandLineCase{"Directory", {"site"}, Action::kView, "site", std::nullopt, ""},
        CommandLineCase{"Check", {"--check"}, Action::kCheck, "", std::nullopt, ""},
        CommandLineCase{"CheckAfterTheDirectory",
                        {"site", "--check"},
                        Action::kCheck,
                        "site",
                        std::nullopt,
                        ""},
        CommandLineCase{"ShowImpliesCheck",
                        {"--show", "work", "site"},
                        Action::kCheck,
                        "site",
                        ResumePart::kWork,
                        ""},
        CommandLineCase{
            "ShowWithEquals", {"--show=browse"}, Action::kCheck, "", ResumePart::kWhole, ""},
        CommandLineCase{"AbbreviatedLongOption", {"--ch"}, Action::kCheck, "", std::nullopt, ""},
        CommandLineCase{"Help", {"-h"}, Action::kHelp, "", std::nullopt, ""},
        CommandLineCase{
            "HelpWinsOverWhatFollows", {"--help", "--bogus"}, Action::kHelp, "", std::nullopt, ""},
        CommandLineCase{"Version", {"--version"}, Action::kVersion, "", std::nullopt, ""},
        CommandLineCase{"ShortVersion", {"-V"}, Action::kVersion, "", std::nullopt, ""},
        CommandLineCase{"DashDashEndsTheOptions",
                        {"--", "--check"},
                        Action::kView,
                        "--check",
                        std::nullopt,
                        ""},
        CommandLineCase{"UnknownLongOption",
                        {"--colour"},
                        Action::kUsageError,
                        "",
                        std::nullopt,
                        Problem("unknown option '--colour'")},
        CommandLineCase{"UnknownShortOption",
                        {"-x"},
                        Action::kUsageError,
                        "",
                        std::nullopt,
                        Problem("unknown option '-x'")},
        CommandLineCase{"ArgumentToAnOptionWithout",
                        {"--check=yes"},
                        Action::kUsageError,
                        "",
                        std::nullopt,
                        Problem("option '--check' takes no argument")},
        CommandLineCase{"ShowWithoutASection",
                        {"--show"},
                        Action::kUsageError,
                        "",
                        std::nullopt,
                        Problem("option '--show' needs an argument: personal, objective, "
                                "education, work, references or browse")},
        CommandLineCase{"ShowOfAnUnknownSection",
                        {"--show", "hobbies"},
                        Action::kUsageError,
                        "",
                        std::nullopt,
                        Problem("--show takes personal, objective, education, work, references "
                                "or browse, not 'hobbies'")},
        CommandLineCase{"TwoDirectories",
                        {"one", "two"},
                        Action::kUsageError,
                        "",
                        std::nullopt,
                        Problem("one resume directory only, not 'one' and 'two'")},
        // What the user typed is outside text: nothing of it reaches the terminal raw.
        CommandLineCase{"ControlCharactersInAnOption",
                        {"--\x1b]2;x\a"},
                        Action::kUsageError,
                        "",
                        std::nullopt,
                        Problem("unknown option '--\\e]2;x\\x07'")},
        CommandLineCase{"ControlCharactersInASection",
                        {"--show",
                         "w\x9b"
                         "1m"},
                        Action::kUsageError,
                        "",
                        std::nullopt,
                        Problem("--show takes personal, objective, education, work, references "
                                "or browse, not 'w\\x9b1m'")},
        CommandLineCase{"ControlCharactersInADirectory",
                        {"a\rb", "\u202e"},
                        Action::kUsageError,
                        "",
                        std::nullopt,
                        Problem("one resume directory only, not 'a\\x0db' and '\\u{202E}'")}),
    [](const ::testing::TestParamInfo<CommandLineCase>& param) { return param.param.name; });

TEST(ReaderCommandLine, EveryParseStartsAfresh) {
  // getopt_long keeps its position in global variables. This parse stops early on an error, so the
  // next one would begin in the wrong place if that position were not reset.
  EXPECT_EQ(Parse({"--bogus"}).action, Action::kUsageError);
  EXPECT_EQ(Parse({"--check", "a"}).directory, "a");
  // After a parse that chose the check, no words at all must give the default action again.
  EXPECT_EQ(Parse({}).action, Action::kView);
}

TEST(ReaderCommandLine, TheCheckSuggestionQuotesTheDirectoryForTheShell) {
  constexpr std::string_view kStart =
      "career-reader: to see every problem in the resume's files, with its line and what to do, "
      "run: career-reader --check";
  constexpr pc::MessageCharset kUtf8 = pc::MessageCharset::kUtf8;
  EXPECT_EQ(CheckSuggestion("", kUtf8), kStart);
  // Letters and a slash need no quoting, so the name is appended as it is.
  EXPECT_EQ(CheckSuggestion("site/cv", kUtf8), std::string(kStart) + " site/cv");
  // The space and the single quote both force quoting. The inner quote closes the string, appears
  // escaped and opens it again.
  EXPECT_EQ(CheckSuggestion("My CV's", kUtf8), std::string(kStart) + " 'My CV'\\''s'");
  // Quoting comes first, since the control characters are not plain; escaping then spells ESC as
  // \e and BEL as \x07 inside the quotes.
  EXPECT_EQ(CheckSuggestion("cv\x1b]2;x\a", kUtf8), std::string(kStart) + " 'cv\\e]2;x\\x07'");
  // The bytes of the u-umlaut are outside the plain set, so the word is quoted, yet a UTF-8
  // terminal gets the letter unchanged.
  EXPECT_EQ(CheckSuggestion("Lebenslauf-J\u00fcrgen", kUtf8),
            std::string(kStart) + " 'Lebenslauf-J\u00fcrgen'");
  // The same name for an ASCII terminal: the quotes stay, and the letter is written as its code
  // point, U+00FC.
  EXPECT_EQ(CheckSuggestion("Lebenslauf-J\u00fcrgen", pc::MessageCharset::kAscii),
            std::string(kStart) + " 'Lebenslauf-J\\u{00FC}rgen'");
}

}  // namespace
}  // namespace reader_options
