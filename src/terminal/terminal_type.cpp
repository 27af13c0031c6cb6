#include "terminal/terminal_type.h"

namespace terminal {
namespace {

// What to type where this machine knows no entry for the reader's terminal: TERM for the one
// program, or for the whole SSH session from the reader's side.
constexpr std::string_view kAdvice =
    "; start it with a type this machine knows, such as TERM=xterm-256color (over SSH: "
    "TERM=xterm-256color ssh ...)";

}  // namespace

std::optional<std::string_view> StandInFor(std::string_view term) {
  if (!term.starts_with("xterm") || term == kStandInType) return std::nullopt;
  return kStandInType;
}

TerminalTypeChoice LoadTerminalType(std::string_view term, pc::MessageCharset charset,
                                    TerminalCapabilities& capabilities) {
  TerminalTypeChoice choice;
  const std::string quoted = pc::QuotedForMessage(term, charset);
  if (term.empty()) {
    choice.problem = "TERM is not set, so the terminal type is unknown" + std::string(kAdvice);
    return choice;
  }
  // A name with a NUL in it names no entry; setupterm would read only up to the NUL.
  const bool whole = term.find('\0') == std::string_view::npos;
  if (whole && LoadCapabilities(std::string(term).c_str(), capabilities)) {
    choice.usable = !capabilities.cup.empty();
    if (!choice.usable)
      choice.problem =
          "the terminal type " + quoted + " cannot place the cursor" + std::string(kAdvice);
    return choice;
  }
  const std::optional<std::string_view> stand_in = StandInFor(term);
  if (stand_in && LoadCapabilities(std::string(*stand_in).c_str(), capabilities)) {
    choice.usable = true;
    choice.notice = "this machine has no description of the terminal type " + quoted +
                    " (TERM); it is shown as " + std::string(*stand_in);
    return choice;
  }
  choice.problem = "unknown terminal type " + quoted + " (TERM)" + std::string(kAdvice);
  return choice;
}

}  // namespace terminal
