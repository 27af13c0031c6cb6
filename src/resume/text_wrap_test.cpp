/*
 * Checks word wrapping through a table of texts, widths and expected lines, and cutting to one
 * line through direct calls.
 */
#include "resume/text_wrap.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace resume {
namespace {

struct WrapCase {
  const char* name;
  std::string text;
  size_t width;
  std::vector<std::string> lines;
};

void PrintTo(const WrapCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

class WrapWordsTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapWordsTest, BreaksAtSpacesWithinTheWidth) {
  EXPECT_EQ(WrapWords(GetParam().text, GetParam().width), GetParam().lines);
}

// "abc def" is seven characters with its space, so it fits at width 7 and splits at 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapWordsTest,
    ::testing::Values(WrapCase{"Empty", "", 10, {}}, WrapCase{"OnlySpaces", "   ", 10, {}},
                      WrapCase{"FitsExactly", "abc def", 7, {"abc def"}},
                      WrapCase{"BreaksBeforeTheWordThatDoesNotFit", "abc def", 6, {"abc", "def"}},
                      WrapCase{"RunsOfSpacesCountAsOne", "  a   b  ", 10, {"a b"}},
                      WrapCase{
                          "LongWordBrokenAtTheWidth", "abcdefgh ij", 3, {"abc", "def", "gh", "ij"}},
                      WrapCase{"ZeroWidth", "abc", 0, {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(CutToWidthTest, KeepsTheWordsThatFitAndSaysWhetherAnyWereLeftOut) {
  // Starts as true so that the first check proves the call sets it to false.
  bool cut = true;
  EXPECT_EQ(CutToWidth("short", 10, cut), "short");
  EXPECT_FALSE(cut);
  // "one two" takes 7 of the 9 characters; adding " three" would make 13.
  EXPECT_EQ(CutToWidth("one two three", 9, cut), "one two");
  EXPECT_TRUE(cut);
}

}  // namespace
}  // namespace resume
