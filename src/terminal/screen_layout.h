// Where the 80 x 25 screen stands on a terminal of any size: centred on a larger one, rows 1 to 24
// on a 24-row one (row 25 only ever holds blanks in this program), and not at all on a smaller
// one, which shows a request to enlarge it instead.
#pragma once

#include <string>

namespace terminal {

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
