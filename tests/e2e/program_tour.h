// The ways through the program that the robustness tests take again and again: the keys, how
// the main menu's highlight is read off the screen, and the walk from the start to each screen.
#pragma once

#include <string_view>

#include "e2e/pty_session.h"

namespace e2e {

inline constexpr std::string_view kUpKey = "\x1b[A";
inline constexpr std::string_view kDownKey = "\x1b[B";
inline constexpr std::string_view kRightKey = "\x1b[C";
inline constexpr std::string_view kLeftKey = "\x1b[D";
inline constexpr std::string_view kPgDnKey = "\x1b[6~";
inline constexpr std::string_view kF10Key = "\x1b[21~";
inline constexpr std::string_view kEnterKey = "\r";

bool ScreenShows(const Screen& screen, std::string_view text);
// The highlighted item of the main menu, 0 while it is not on the screen.
int MainMenuItem(const Screen& screen);
::testing::AssertionResult WaitForMainMenuOn(PtySession& session, int item);
// From the start: past the start-up notice to the main menu on its first item.
::testing::AssertionResult ReachMainMenu(PtySession& session);
// From the main menu on its first item: the browser on its first page.
::testing::AssertionResult ReachBrowser(PtySession& session);

}  // namespace e2e
