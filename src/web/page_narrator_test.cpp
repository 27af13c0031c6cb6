#include "web/page_narrator.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "support/scripted_page.h"

namespace web {
namespace {

// The page hears of each change of what the program waits for, even one with nothing new to
// say (its key hint still changes), and of nothing that changed nothing.
TEST(PageNarrator, TellsThePageOfEachChangeOfWaitAndNothingElse) {
  testing_support::ScriptedPage page;
  PageNarrator narrator(page);
  const std::array<std::string_view, 2> items = {" Open ", " Quit "};
  const pc::WaitNarration menu{pc::Wait::kMenu, "[ Menu ]", items, 1, 2};
  narrator.Tell(menu);
  narrator.Tell(menu);                               // a key that moved nothing
  narrator.Tell({pc::Wait::kAnyKey, "", {}, 0, 0});  // a window with no words at all
  const auto& shown = page.WaitsShown();
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_EQ(shown[0].wait, "menu");
  EXPECT_EQ(shown[0].hint, pc::KeyHint(pc::Wait::kMenu));
  EXPECT_EQ(shown[0].words, "Menu\nOpen, 1 of 2");
  EXPECT_EQ(shown[1].wait, "any-key");
  EXPECT_EQ(shown[1].hint, pc::KeyHint(pc::Wait::kAnyKey));
  EXPECT_EQ(shown[1].words, "");
}

}  // namespace
}  // namespace web
