#include "e2e/program_tour.h"

#include <string>

namespace e2e {

bool ScreenShows(const Screen& screen, std::string_view text) {
  return screen.Text().find(text) != std::string::npos;
}

int MainMenuItem(const Screen& screen) {
  constexpr uint8_t kWindowAttribute = 0x3F;
  constexpr uint8_t kHighlightAttribute = 0x5F;
  if (!ScreenShows(screen, "[ Main Menu ]")) return 0;
  for (int item = 1; item <= 7; ++item) {
    const int row = 8 + item;
    if (screen.At(row, 10).PcAttribute() != kWindowAttribute) continue;
    bool lit = true;
    for (int column = 11; column <= 43; ++column)
      lit = lit && screen.At(row, column).PcAttribute() == kHighlightAttribute;
    if (lit) return item;
  }
  return 0;
}

::testing::AssertionResult WaitForMainMenuOn(PtySession& session, int item) {
  return session.WaitForScreen("the main menu on item " + std::to_string(item),
                               [item](const Screen& s) { return MainMenuItem(s) == item; });
}

::testing::AssertionResult ReachMainMenu(PtySession& session) {
  if (auto notice = session.WaitForText(20, 23, "Hit any key to continue..."); !notice)
    return notice;
  session.SendKeys(" ");
  return WaitForMainMenuOn(session, 1);
}

::testing::AssertionResult ReachBrowser(PtySession& session) {
  session.SendKeys(kDownKey);
  session.SendKeys(kEnterKey);
  return session.WaitForScreen("the browser's first page", [](const Screen& s) {
    return ScreenShows(s, "Display Resume") && ScreenShows(s, "Top of File") &&
           s.cursor == Position{3, 3};
  });
}

}  // namespace e2e
