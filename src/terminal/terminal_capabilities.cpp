#include "terminal/terminal_capabilities.h"

// Last, and only here: the declarations of libtinfo's terminfo functions. Nothing of curses'
// screen handling is used or linked. term.h defines every capability's long name (lines,
// columns, tab, ...) as a macro.
#include <curses.h>
#include <term.h>

namespace terminal {
namespace {

std::string StringCapability(const char* name) {
  const char* value = tigetstr(name);
  // terminfo marks a capability that is not a string with the address -1.
  const char* const not_a_string = reinterpret_cast<const char*>(-1);  // NOLINT
  if (value == nullptr || value == not_a_string) return {};
  return WithoutPadding(value);
}

int NumberCapability(const char* name) {
  const int value = tigetnum(name);
  return value < 0 ? 0 : value;
}

bool FlagCapability(const char* name) {
  return tigetflag(name) > 0;
}

void ReadStrings(TerminalCapabilities& c) {
  struct Entry {
    const char* name;
    std::string TerminalCapabilities::*field;
  };
  using T = TerminalCapabilities;
  static constexpr Entry kEntries[] = {
      {"cup", &T::cup},     {"home", &T::home},   {"hpa", &T::hpa},     {"vpa", &T::vpa},
      {"cuf", &T::cuf},     {"cuf1", &T::cuf1},   {"cub", &T::cub},     {"cub1", &T::cub1},
      {"cuu", &T::cuu},     {"cuu1", &T::cuu1},   {"cud", &T::cud},     {"cud1", &T::cud1},
      {"cr", &T::cr},       {"nel", &T::nel},     {"clear", &T::clear}, {"el", &T::el},
      {"ech", &T::ech},     {"rep", &T::rep},     {"sgr0", &T::sgr0},   {"op", &T::op},
      {"setaf", &T::setaf}, {"setab", &T::setab}, {"setf", &T::setf},   {"setb", &T::setb},
      {"bold", &T::bold},   {"blink", &T::blink}, {"rev", &T::rev},     {"smul", &T::smul},
      {"smacs", &T::smacs}, {"rmacs", &T::rmacs}, {"enacs", &T::enacs}, {"acsc", &T::acsc},
      {"civis", &T::civis}, {"cnorm", &T::cnorm}, {"smcup", &T::smcup}, {"rmcup", &T::rmcup},
      {"bel", &T::bel},
  };
  for (const Entry& entry : kEntries) c.*entry.field = StringCapability(entry.name);
}

}  // namespace

std::string WithoutPadding(std::string_view capability) {
  std::string plain;
  while (!capability.empty()) {
    if (capability.starts_with("$<")) {
      const size_t end = capability.find('>');
      if (end != std::string_view::npos) {
        capability.remove_prefix(end + 1);
        continue;
      }
    }
    plain.push_back(capability.front());
    capability.remove_prefix(1);
  }
  return plain;
}

bool LoadCapabilities(const char* type, TerminalCapabilities& capabilities) {
  // The entry's own size is wanted, not one the environment or the terminal would put into
  // it: the terminal's size is asked for separately, and LINES and COLUMNS only count where
  // the terminal cannot tell.
  use_env(FALSE);
  int status = 0;
  if (setupterm(type, -1, &status) != OK) return false;
  ReadStrings(capabilities);
  capabilities.colours = NumberCapability("colors");
  capabilities.entry_rows = NumberCapability("lines");
  capabilities.entry_columns = NumberCapability("cols");
  capabilities.auto_margins = FlagCapability("am");
  capabilities.eats_newline_glitch = FlagCapability("xenl");
  capabilities.erases_in_background = FlagCapability("bce");
  capabilities.moves_in_attributes = FlagCapability("msgr");
  del_curterm(cur_term);
  return true;
}

std::string_view ExpandCapability(const std::string& format, int first, int second) {
  if (format.empty()) return {};
  const char* expanded = tiparm(format.c_str(), first, second);
  return expanded == nullptr ? std::string_view() : std::string_view(expanded);
}

}  // namespace terminal
