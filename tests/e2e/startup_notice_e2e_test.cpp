// The start-up notice as a person sees it in a real terminal: grown over the backdrop with its
// frame, shadow and texts, and gone again after one key, the backdrop showing where it stood.
#include <gtest/gtest.h>

#include <string>

#include "e2e/career_fixtures.h"
#include "e2e/pty_session.h"
#include "support/expected_screens.h"
#include "support/screen_picture.h"

namespace e2e {
namespace {

using testing_support::BackdropPicture;
using testing_support::FilledPicture;
using testing_support::kInfoScreenLegend;
using testing_support::StartupNoticeAttributes;
using testing_support::StartupNoticePicture;

// Where the main menu opens once the notice has gone: its window and its right-hand shadow.
constexpr int kMenuTop = 8, kMenuLeft = 10, kMenuBottom = 17, kMenuRight = 46;

TEST(StartupNotice, GrowsOverTheBackdropWithFrameShadowAndTextsAndOneKeyClosesIt) {
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  PtySession session(CareerReaderIn(directory.Path()));

  // The window is seen growing: its centre in the window colour while its corner is backdrop.
  EXPECT_TRUE(session.WaitForScreen("the notice part-grown", [](const Screen& screen) {
    return screen.At(11, 36).PcAttribute() == 0x3F &&
           screen.At(2, 4).PcAttribute() == kBackdropAttribute;
  }));
  ASSERT_TRUE(session.WaitForScreen("the whole start-up notice", [](const Screen& screen) {
    return screen.Text() == StartupNoticePicture();
  }));
  EXPECT_SCREEN(StartupNoticeAttributes(),
                session.CurrentScreen().AttributePicture(kInfoScreenLegend));

  session.SendKeys("x");
  // Whatever follows the notice opens only in the main menu's place; everywhere else the
  // backdrop shows again, characters and colours.
  const auto outside_menu = [](const std::string& picture) {
    return CoverRegion(picture, kMenuTop, kMenuLeft, kMenuBottom, kMenuRight);
  };
  const std::string backdrop = outside_menu(BackdropPicture());
  const std::string colours = outside_menu(FilledPicture('m'));
  EXPECT_TRUE(session.WaitForScreen("the backdrop where the notice stood", [&](const Screen& s) {
    return outside_menu(s.Text()) == backdrop &&
           outside_menu(s.AttributePicture(kInfoScreenLegend)) == colours;
  }));
}

}  // namespace
}  // namespace e2e
