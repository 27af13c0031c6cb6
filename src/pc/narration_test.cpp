/*
 * Feeds a chain of waits to one NarrationWords, which compares each with the last, so moving a
 * step can change what later ones must say.
 */
#include "pc/narration.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pc {
namespace {

// Byte 82 hex is é in code page 437; the blanks around it must go.
constexpr std::array<std::string_view, 3> kItems{"One", " Caf\x82 ", "Three"};
constexpr std::array<std::string_view, 4> kText{"  First line ", "", "   ", "Last \x01"};

// The count stays 3, so places 4 and 10 lie past the items.
WaitNarration Menu(std::string_view caption, int place) {
  return {Wait::kMenu, caption, kItems, place, 3};
}

// Each step of a reader's way and what is said there, in order through one NarrationWords.
TEST(NarrationWordsTest, SaysWhatIsNewAtEachWaitInUtf8) {
  struct Step {
    WaitNarration told;
    std::string said;
  };
  // Other is told whole again because a wait of another kind came between. Place 10 has no item,
  // hence no comma; its 0 is written first and the 1 inserted before it.
  const std::vector<Step> steps{
      {Menu("[ Main ]", 1), "Main\nOne, 1 of 3"},
      {Menu("[ Main ]", 1), ""},  // a key that moved nothing
      {Menu("[ Main ]", 2), "Café, 2 of 3"},
      {Menu("[ Other ]", 2), "Other\nCafé, 2 of 3"},
      {{Wait::kAnyKey, "Notice  ", kText, 0, 0}, "Notice\nFirst line\nLast ☺"},
      {{Wait::kAnyKey, "Notice  ", kText, 0, 0}, "Notice\nFirst line\nLast ☺"},
      {Menu("[ Other ]", 2), "Other\nCafé, 2 of 3"},
      {{Wait::kResumePage, "Pages", kText, 1, 5}, "Pages, page 1 of 5\nFirst line\nLast ☺"},
      {{Wait::kResumePage, "Pages", kText, 1, 5}, ""},
      {{Wait::kResumePage, "Pages", {}, 2, 5}, "Pages, page 2 of 5"},
      {Menu("", 3), "Three, 3 of 3"},
      {Menu("", 4), "4 of 3"},
      {Menu("", 10), "10 of 3"},
  };
  NarrationWords words;
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(words.Next(steps[i].told), steps[i].said) << "step " << i;
}

TEST(NarrationWordsTest, EachWaitHasItsOwnHint) {
  // Only fragments are looked for, so the wording around them is free.
  EXPECT_NE(KeyHint(Wait::kMenu).find("Enter"), std::string_view::npos);
  EXPECT_NE(KeyHint(Wait::kAnyKey).find("any key"), std::string_view::npos);
  EXPECT_NE(KeyHint(Wait::kResumePage).find("PgDn"), std::string_view::npos);
  EXPECT_NE(KeyHint(Wait::kResumePage).find("F10"), std::string_view::npos);
}

}  // namespace
}  // namespace pc
