// Where the 80 x 25 screen stands on a terminal of any size: centred on a larger one, rows 1 to 24
// on a 24-row one (row 25 only ever holds blanks in this program), and not at all on a smaller
// one, which shows a request to enlarge it instead.
#pragma once

#include <string>

namespace terminal {

// A larger terminal is placed as if it had this many rows or columns: far past any real screen,
// and small enough that no count or cursor address grows without bound.
inline constexpr int kLargestPlacedSize = 1000;

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  bool operator==(const TerminalSize&) const = default;
};

// The size the screen is placed on, each way: the terminal's own (0 where it cannot tell), else
// LINES or COLUMNS (null or not a positive number: unset), else the terminfo entry's, else 24 x
// 80; at most kLargestPlacedSize.
TerminalSize PlacementSize(TerminalSize reported, const char* lines, const char* columns,
                           TerminalSize entry);

struct ScreenLayout {
  bool fits = false;
  int top = 0;  // terminal row and column (0-based) of screen row 1, column 1
  int left = 0;
  int rows = 0;  // screen rows shown: 25, or 24 on a 24-row terminal
  bool operator==(const ScreenLayout&) const = default;
};

ScreenLayout LayoutFor(int terminal_rows, int terminal_columns);

// The one line shown while the terminal is too small, cut to its width.
std::string EnlargeRequest(int terminal_rows, int terminal_columns);

}  // namespace terminal
