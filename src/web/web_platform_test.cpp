#include "web/web_platform.h"

#include <gtest/gtest.h>

#include <array>

#include "support/scripted_page.h"

namespace web {
namespace {

// Beeps that came while the program drew one frame ring once, as the terminal rings its bell.
TEST(CanvasDisplay, ShowsEachFrameAndRingsOnceForAFramesBeeps) {
  testing_support::ScriptedPage page;
  CanvasDisplay display(page);
  const std::array<uint8_t, pc::kPageBytes> cells{};
  for (const int16_t beeps : {int16_t{3}, int16_t{0}, int16_t{1}})
    display.Present({.cells = cells, .cursor = {}, .beeps = beeps});
  EXPECT_EQ(page.FramesShown(), 3);
  EXPECT_EQ(page.Beeps(), 2);
}

}  // namespace
}  // namespace web
