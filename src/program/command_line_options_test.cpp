/*
 * Checks how the reader's command line turns into one options struct, and how the hint to run
 * --check is worded. A table of cases feeds word lists through Parse and compares the action,
 * directory, section and error text of each result. Error texts are compared whole, with Problem
 * adding the parts they share. Two separate tests then cover repeated parsing within one process
 * and the quoting of a directory name for the shell.
 */
#include "program/command_line_options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace program {
namespace {

// Takes the words by value because the parser wants mutable char pointers, which here point into
// this function's own copies. The program name must go in before the pointers are taken: inserting
// moves the strings, and pointers taken earlier could dangle.
CommandLineOptions Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "career-reader");
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  return ParseCommandLine(arguments, pc::MessageCharset::kUtf8);
}

// One row of the table: the words after the program name, then what the parse must yield. An empty
// directory or problem means that none is reported.
struct CommandLineCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  std::vector<std::string> words;
  Action action;
  std::string directory;
  // Stays empty unless --show was given a section that the parser knows.
  std::optional<resume::ResumePart> show;
  std::string problem;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandLineCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const CommandLineCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

class ReaderCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

// Compares all four fields in every case, so a value that leaks into a field the words don't
// concern fails too. After a usage error the directory must be empty, even where "one" had been
// read before "two" was refused.
TEST_P(ReaderCommandLineTest, ParsesIntoOneOptionsStruct) {
  const CommandLineCase& c = GetParam();
  const CommandLineOptions options = Parse(c.words);
  EXPECT_EQ(options.action, c.action);
  EXPECT_EQ(options.directory, c.directory);
  EXPECT_EQ(options.show, c.show);
  EXPECT_EQ(options.problem, c.problem);
}

constexpr std::string_view kUsage =
    "; usage: career-reader [OPTION]... [DIR] (--help lists the options)";

// Wraps the part that differs between errors in the program name and the usage hint, so a change
// to either is made here once and not in every case.
std::string Problem(std::string_view what) {
  return "career-reader: " + std::string(what) + std::string(kUsage);
}

using resume::ResumePart;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderCommandLineTest,
    ::testing::Values(
        CommandLineCase{"Nothing", {}, Action::View, "", std::nullopt, ""},
        CommandLineCase{"Directory", {"site"}, Action::View, "site", std::nullopt, ""},
        CommandLineCase{"Check", {"--check"}, Action::Check, "", std::nullopt, ""},
        CommandLineCase{
            "CheckAfterTheDirectory", {"site", "--check"}, Action::Check, "site", std::nullopt, ""},
        CommandLineCase{"ShowImpliesCheck",
                        {"--show", "work", "site"},
                        Action::Check,
                        "site",
                        ResumePart::Work,
                        ""},
        CommandLineCase{
            "ShowWithEquals", {"--show=browse"}, Action::Check, "", ResumePart::Whole, ""},
        CommandLineCase{"AbbreviatedLongOption", {"--ch"}, Action::Check, "", std::nullopt, ""},
        CommandLineCase{"Help", {"-h"}, Action::Help, "", std::nullopt, ""},
        CommandLineCase{
            "HelpWinsOverWhatFollows", {"--help", "--bogus"}, Action::Help, "", std::nullopt, ""},
        CommandLineCase{"Version", {"--version"}, Action::Version, "", std::nullopt, ""},
        CommandLineCase{"ShortVersion", {"-V"}, Action::Version, "", std::nullopt, ""},
        CommandLineCase{
            "DashDashEndsTheOptions", {"--", "--check"}, Action::View, "--check", std::nullopt, ""},
        CommandLineCase{"UnknownLongOption",
                        {"--colour"},
                        Action::UsageError,
                        "",
                        std::nullopt,
                        Problem("unknown option \"--colour\"")},
        CommandLineCase{"UnknownShortOption",
                        {"-x"},
                        Action::UsageError,
                        "",
                        std::nullopt,
                        Problem("unknown option \"-x\"")},
        CommandLineCase{"ArgumentToAnOptionWithout",
                        {"--check=yes"},
                        Action::UsageError,
                        "",
                        std::nullopt,
                        Problem("option \"--check\" takes no argument")},
        CommandLineCase{"ShowWithoutASection",
                        {"--show"},
                        Action::UsageError,
                        "",
                        std::nullopt,
                        Problem("option \"--show\" needs a section: personal, objective, "
                                "education, work, references or browse")},
        CommandLineCase{"ShowOfAnUnknownSection",
                        {"--show", "hobbies"},
                        Action::UsageError,
                        "",
                        std::nullopt,
                        Problem("--show takes personal, objective, education, work, references "
                                "or browse, not \"hobbies\"")},
        CommandLineCase{"TwoDirectories",
                        {"one", "two"},
                        Action::UsageError,
                        "",
                        std::nullopt,
                        Problem("one resume directory only, not \"one\" and \"two\"")},
        // What the user typed is outside text: nothing of it reaches the terminal raw.
        CommandLineCase{"ControlCharactersInAnOption",
                        {"--\x1b]2;x\a"},
                        Action::UsageError,
                        "",
                        std::nullopt,
                        Problem("unknown option \"--\\e]2;x\\x07\"")},
        CommandLineCase{"ControlCharactersInASection",
                        {"--show",
                         "w\x9b"
                         "1m"},
                        Action::UsageError,
                        "",
                        std::nullopt,
                        Problem("--show takes personal, objective, education, work, references "
                                "or browse, not \"w\\x9b1m\"")},
        CommandLineCase{"ControlCharactersInADirectory",
                        {"a\rb", "\u202e"},
                        Action::UsageError,
                        "",
                        std::nullopt,
                        Problem("one resume directory only, not \"a\\x0db\" and \"\\u{202E}\"")}),
    [](const ::testing::TestParamInfo<CommandLineCase>& param) { return param.param.name; });

// Parses three times in one process, the failing one first. A position or an error kept from an
// earlier call would make the second miss its directory or the third return something other than
// View.
TEST(ReaderCommandLine, EveryParseStartsAfresh) {
  EXPECT_EQ(Parse({"--bogus"}).action, Action::UsageError);
  EXPECT_EQ(Parse({"--check", "a"}).directory, "a");
  EXPECT_EQ(Parse({}).action, Action::View);
}

TEST(ReaderCommandLine, TheCheckSuggestionQuotesTheDirectoryForTheShell) {
  // Ends without a space, so that an empty directory gives exactly this text; the other
  // expectations add the space themselves.
  constexpr std::string_view kStart =
      "career-reader: to see every problem in the resume's files, with its line and what to do, "
      "run: career-reader --check";
  constexpr pc::MessageCharset kUtf8 = pc::MessageCharset::kUtf8;
  EXPECT_EQ(CheckSuggestion("", kUtf8), kStart);
  // Letters and a slash mean nothing special to the shell, so the name stays bare.
  EXPECT_EQ(CheckSuggestion("site/cv", kUtf8), std::string(kStart) + " site/cv");
  // An apostrophe cannot stand inside single quotes: the quotes close after CV, \' supplies it,
  // and new quotes open for the s.
  EXPECT_EQ(CheckSuggestion("My CV's", kUtf8), std::string(kStart) + " 'My CV'\\''s'");
  // Control characters are escaped as in the error messages, and the result is quoted.
  EXPECT_EQ(CheckSuggestion("cv\x1b]2;x\a", kUtf8), std::string(kStart) + " 'cv\\e]2;x\\x07'");
  EXPECT_EQ(CheckSuggestion("Lebenslauf-J\u00fcrgen", kUtf8),
            std::string(kStart) + " 'Lebenslauf-J\u00fcrgen'");
  EXPECT_EQ(CheckSuggestion("Lebenslauf-J\u00fcrgen", pc::MessageCharset::kAscii),
            std::string(kStart) + " 'Lebenslauf-J\\u{00FC}rgen'");
}

}  // namespace
}  // namespace program
