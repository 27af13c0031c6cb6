// The terminal type the program draws for: the entry TERM names, or where this machine has
// none for a name of the xterm family (newer terminals such as kitty or ghostty call themselves
// xterm-kitty, xterm-ghostty, and Debian 12 has no entry for either), xterm-256color's, which
// every one of them understands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pc/message_text.h"
#include "terminal/terminal_capabilities.h"

namespace terminal {

inline constexpr std::string_view kStandInType = "xterm-256color";

// The entry that stands in for `term` when this machine has none for it: xterm-256color for a
// name of the xterm family, none for any other.
std::optional<std::string_view> StandInFor(std::string_view term);

struct TerminalTypeChoice {
  bool usable = false;
  // Said once on standard error before the screen opens, when a stand-in is used.
  std::string notice;
  // Why no entry can be used, and what the user can do; empty when usable.
  std::string problem;
};

// Loads the entry for `term` (the TERM value), or its stand-in; an entry that cannot place the
// cursor is of no use. The messages repeat `term` escaped for `charset`.
TerminalTypeChoice LoadTerminalType(std::string_view term, pc::MessageCharset charset,
                                    TerminalCapabilities& capabilities);

}  // namespace terminal
