// The help, maker information and start-up notice screens: fixed text in one framed pop-up
// that any key closes, leaving the screen as it was.
#pragma once

#include "console/console.h"
#include "window/window.h"

namespace notices {

void ShowHelp(window::WindowStack& windows);
void ShowMakerInfo(window::WindowStack& windows);
void ShowStartupNotice(window::WindowStack& windows, console::Console& console);

}  // namespace notices
