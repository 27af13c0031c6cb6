// The small window that stands in for an action a secure session does not allow: it says so,
// waits for any key and leaves the screen as it was.
#pragma once

#include "console/console.h"
#include "window/window.h"

namespace notices {

enum class UnavailableAction { kDosShell, kPrinting };

void ShowNotAvailable(window::WindowStack& windows, UnavailableAction action);

}  // namespace notices
