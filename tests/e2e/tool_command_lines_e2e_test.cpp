// The three built tools given the same bad command lines: each names what is wrong in the same
// words, with the option as the user typed it, and takes -h, --help, -V and --version alike.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/career_fixtures.h"

namespace e2e {
namespace {

// A tool, and the options it has that the table's rows stand for.
struct Tool {
  const char* name;
  const char* binary;
  const char* flag;      // a long option that takes no argument
  const char* takes;     // a long option that needs one
  const char* abridged;  // an abbreviation of `takes`
};

void PrintTo(const Tool& tool, std::ostream* out) {
  *out << tool.name;
}

constexpr Tool kTools[] = {
    {"career-reader", CAREER_BINARY, "secure", "show", "sho"},
    {"career-import", CAREER_IMPORT_BINARY, "force", "output", "out"},
    {"career-publish", CAREER_PUBLISH_BINARY, "force", "output", "out"},
};

// A row's words and its problem, with FLAG, TAKES and ABRIDGED standing for the tool's options.
struct BadLine {
  std::vector<std::string> words;
  std::string problem;
};

const std::vector<BadLine> kBadLines = {
    {{"--FLAG=1"}, "option '--FLAG' takes no argument"},
    {{"--help=yes"}, "option '--help' takes no argument"},
    {{"--version="}, "option '--version' takes no argument"},
    {{"--TAKES"}, "option '--TAKES' needs an argument"},
    {{"--ABRIDGED"}, "option '--ABRIDGED' needs an argument"},
    {{"-x"}, "unknown option '-x'"},
    {{"-Zh"}, "unknown option '-Z'"},
    {{"--bogus=1"}, "unknown option '--bogus'"},
    // What the user typed reaches the terminal escaped, never raw.
    {{"--\x1b]2;x\a"}, "unknown option '--\\e]2;x\\x07'"},
};

std::string Filled(std::string text, const Tool& tool) {
  for (const auto& [name, option] :
       {std::pair{"ABRIDGED", tool.abridged}, std::pair{"FLAG", tool.flag},
        std::pair{"TAKES", tool.takes}}) {
    for (size_t at; (at = text.find(name)) != std::string::npos;)
      text.replace(at, std::string_view(name).size(), option);
  }
  return text;
}

class ToolCommandLines : public ::testing::TestWithParam<Tool> {
 protected:
  Completed Run(const std::vector<std::string>& words) const {
    return RunToCompletion(GetParam().binary, words, scratch_.Path());
  }
  TemporaryDirectory scratch_;
};

TEST_P(ToolCommandLines, NameTheOptionAsTypedInTheSameWords) {
  const Tool& tool = GetParam();
  const std::string tail = "Try '" + std::string(tool.name) + " --help' for more information.\n";
  for (const BadLine& line : kBadLines) {
    std::vector<std::string> words;
    for (const std::string& word : line.words) words.push_back(Filled(word, tool));
    const Completed run = Run(words);
    const std::string first = std::string(tool.name) + ": " + Filled(line.problem, tool);
    EXPECT_EQ(run.status, 2) << words.front();
    EXPECT_EQ(run.err.substr(0, first.size()), first) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.find("\nUsage: " + std::string(tool.name))) << run.err;
    EXPECT_TRUE(run.err.ends_with(tail)) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_P(ToolCommandLines, TakeTheHelpAndVersionOptionsAlike) {
  const Tool& tool = GetParam();
  for (const char* help : {"-h", "--help", "--he"}) {
    const Completed run = Run({help});
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_TRUE(run.out.starts_with("Usage: " + std::string(tool.name))) << run.out;
    EXPECT_EQ(run.err, "");
  }
  for (const char* version : {"-V", "--version"}) {
    const Completed run = Run({version});
    EXPECT_EQ(run.status, 0) << version;
    EXPECT_EQ(run.out, std::string(tool.name) + " " CAREER_VERSION "\n");
    EXPECT_EQ(run.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(EachTool, ToolCommandLines, ::testing::ValuesIn(kTools),
                         [](const ::testing::TestParamInfo<Tool>& param) {
                           std::string name = param.param.name;
                           name.erase(0, name.find('-') + 1);
                           return name;
                         });

}  // namespace
}  // namespace e2e
