// What a terminal type can do, read once from its terminfo entry: the strings that move the
// cursor, erase, repeat, set colours and attributes, switch the line-drawing set and the
// alternate screen, and the flags and numbers that say how it behaves. Plain data, so the
// renderer can be driven by a capability set written by hand.
#pragma once

#include <string>
#include <string_view>

namespace terminal {

struct TerminalCapabilities {
  // Each string as terminfo has it, padding ("$<5>") removed; empty where the terminal lacks
  // it. Parameterised ones are expanded with ExpandCapability.
  std::string cup, home, hpa, vpa;
  std::string cuf, cuf1, cub, cub1, cuu, cuu1, cud, cud1;
  std::string cr, nel;
  std::string clear, el, ech, rep;
  std::string sgr0, op, setaf, setab, setf, setb, bold, blink, rev, smul;
  std::string smacs, rmacs, enacs, acsc;
  std::string civis, cnorm;
  std::string smcup, rmcup;
  std::string bel;

  int colours = 0;
  // The entry's own size: only a fallback for a terminal that cannot tell its size.
  int entry_rows = 0;
  int entry_columns = 0;

  bool auto_margins = false;          // am: writing the last column moves to the next line
  bool eats_newline_glitch = false;   // xenl: ... only when the next character comes
  bool erases_in_background = false;  // bce: erased cells take the current background
  bool moves_in_attributes = false;   // msgr: the cursor may move while attributes are on
};

// Reads the entry of `type` (the TERM value). setupterm with a status to fill in writes
// nothing to the terminal. False when this machine has no entry of that name.
bool LoadCapabilities(const char* type, TerminalCapabilities& capabilities);

// The capability with its parameters filled in (tiparm); empty when `format` is empty or
// cannot be expanded. Points into a buffer that the next expansion reuses.
std::string_view ExpandCapability(const std::string& format, int first, int second = 0);

// Removes terminfo padding ("$<5>", "$<2*/>"), which only matters on real serial lines.
std::string WithoutPadding(std::string_view capability);

}  // namespace terminal
