/*
 * Checks the option parser through one sample table. Read flattens a whole parse into a string, or
 * gives the problem of the first option that fails, so a case compares one line of text.
 */
#include "host/option_arguments.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace host {
namespace {

// Values from 256 lie above the letters, so these options have no short form.
enum : int { kForce = 256, kSecure, kShow };

constexpr std::array<option, 6> kOptions{{
    {"output", required_argument, nullptr, 'o'},
    {"force", no_argument, nullptr, kForce},
    {"secure", no_argument, nullptr, kSecure},
    {"show", required_argument, nullptr, kShow},
    {"verbose", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
}};

// Every option read as "value[=argument]", then the operands, or the problem.
std::string Read(std::vector<std::string> words) {
  // getopt_long takes the first word for the program's name and starts at the second.
  words.insert(words.begin(), "tool");
  OptionArguments arguments(words, kOptions);
  std::string seen;
  for (int got = arguments.Next(); got != kOptionsEnd; got = arguments.Next()) {
    if (got == kOptionUsageError) return arguments.Problem();
    seen += std::to_string(got);
    if (!arguments.Argument().empty()) seen += "=" + std::string(arguments.Argument());
    seen += " ";
  }
  for (const std::string& operand : arguments.Operands()) seen += "[" + operand + "]";
  return seen;
}

TEST(OptionArguments, ReadsOptionsAndTheirArgumentsOnEitherSideOfTheOperands) {
  // 'v' is 118 and 'o' 111. In "-vo" the 'o' ends the group and takes the next word, "site";
  // "--out" is enough for "--output". The operands "a" and "b" are moved behind the options.
  EXPECT_EQ(Read({"a", "-vo", "site", "--force", "b", "--show=work", "--out", "x"}),
            "118 111=site 256 258=work 111=x [a][b]");
  EXPECT_EQ(Read({"--", "--force"}), "[--force]");
  EXPECT_EQ(Read({"-ovalue"}), "111=value ");
}

TEST(OptionArguments, NamesTheOptionAtFaultAsTheUserTypedIt) {
  // In "-xv" getopt_long stops at 'x' with 'v' still to come, so it has not stepped past the word,
  // yet the problem must still name '-x'.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-o"}, "option '-o' needs an argument"},
      {{"-vo"}, "option '-o' needs an argument"},
      {{"--output"}, "option '--output' needs an argument"},
      {{"--outp"}, "option '--outp' needs an argument"},
      {{"--show"}, "option '--show' needs an argument"},
      {{"--force=1"}, "option '--force' takes no argument"},
      {{"--verb=yes"}, "option '--verb' takes no argument"},
      {{"-x"}, "unknown option '-x'"},
      {{"-vx"}, "unknown option '-x'"},
      {{"-xv", "--force"}, "unknown option '-x'"},
      {{"--bogus=1"}, "unknown option '--bogus'"},
      {{"--s"}, "option '--s' is ambiguous: --secure or --show"},
  };
  for (const auto& [words, problem] : cases) EXPECT_EQ(Read(words), problem) << words.front();
}

TEST(OptionArguments, SaysWhichOptionLacksItsArgument) {
  std::vector<std::string> words = {"tool", "--show"};
  OptionArguments arguments(words, kOptions);
  EXPECT_EQ(arguments.Next(), kOptionUsageError);
  EXPECT_EQ(arguments.MissingArgumentOf(), kShow);
}

TEST(OptionArguments, EveryReadingStartsAfresh) {
  // getopt_long keeps its place in globals, and this reading stops before the end of the options.
  EXPECT_EQ(Read({"-x"}), "unknown option '-x'");
  EXPECT_EQ(Read({"--force", "a"}), "256 [a]");
  EXPECT_EQ(Read({"a"}), "[a]");
}

}  // namespace
}  // namespace host
