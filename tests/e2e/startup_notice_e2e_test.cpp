// The start-up notice as a person sees it in a real terminal: grown over the backdrop with its
// frame, shadow and texts, and gone again after one key, the backdrop showing where it stood.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "e2e/career_fixtures.h"
#include "e2e/pty_session.h"
#include "support/screen_picture.h"

namespace e2e {
namespace {

using testing_support::Picture;

const std::map<uint8_t, char> kLegend{{kBackdropAttribute, 'm'}, {0x3F, 'w'}, {0x00, 's'}};

const std::string kNoticeText = Picture({
    "",
    "   ╓─Quilx  ───────────────────────────────────────────────────────╖    .♦.",
    "   ║                                                               ║",
    "   ║                                                               ║",
    "   ║             Pelorin - Vitae Works Viewer ver 1.0              ║",
    "   ║        This program is the property of Quilx Software.        ║    .♦.",
    "   ║                     All rights reserved.                      ║",
    "   ║                                                               ║",
    "   ║                                                               ║",
    "   ║   You may copy this program and give it away together with    ║    .♦.",
    "   ║   the resume files it shows, as long as nothing is changed    ║",
    "   ║     and no fee is charged for it. Any other use needs the     ║",
    "   ║             written permission of Quilx Software.             ║",
    "   ║                                                               ║    .♦.",
    "   ║   This program is provided as it is, without any warranty.    ║",
    "   ║   Quilx Software is not liable for any loss or damage that    ║",
    "   ║   comes from its use. The contents of a resume are the sole   ║",
    "   ║         responsibility of the person who wrote them.          ║    .♦.",
    "   ║                                                               ║",
    "   ║                  Hit any key to continue...                   ║",
    "   ╙─ Quilx / Vitae Works Viewer───────────────────────────────────╜",
    "                                                                        .♦.",
});
const std::string kNoticeAttributes = Picture({
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "mmmwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
    "msssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssmmmmmmmmmmmmmm",
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
});

// Where the main menu opens once the notice has gone: its window and its right-hand shadow.
constexpr int kMenuTop = 8, kMenuLeft = 10, kMenuBottom = 17, kMenuRight = 46;

std::string BackdropAttributes() {
  std::string rows;
  for (int row = 1; row <= 25; ++row) rows += std::string(80, 'm') + "\n";
  return rows;
}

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
    return screen.Text() == kNoticeText;
  }));
  EXPECT_SCREEN(kNoticeAttributes, session.CurrentScreen().AttributePicture(kLegend));

  session.SendKeys("x");
  // Whatever follows the notice opens only in the main menu's place; everywhere else the
  // backdrop shows again, characters and colours.
  const auto outside_menu = [](const std::string& picture) {
    return CoverRegion(picture, kMenuTop, kMenuLeft, kMenuBottom, kMenuRight);
  };
  const std::string backdrop = outside_menu(BackdropPicture());
  const std::string colours = outside_menu(BackdropAttributes());
  EXPECT_TRUE(session.WaitForScreen("the backdrop where the notice stood", [&](const Screen& s) {
    return outside_menu(s.Text()) == backdrop &&
           outside_menu(s.AttributePicture(kLegend)) == colours;
  }));
}

}  // namespace
}  // namespace e2e
