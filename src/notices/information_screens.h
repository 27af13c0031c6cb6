// The help, maker information and start-up notice screens: fixed text in one framed pop-up
// that any key closes, leaving the screen as it was.
#pragma once

#include "console/console.h"
#include "window/window.h"

namespace notices {

void ShowHelp(window::WindowStack& windows, console::Console& console);
void ShowMakerInfo(window::WindowStack& windows, console::Console& console);
void ShowStartupNotice(window::WindowStack& windows, console::Console& console);

}  // namespace notices
