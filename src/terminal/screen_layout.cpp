#include "terminal/screen_layout.h"

#include <algorithm>

#include "pc/display.h"

namespace terminal {

ScreenLayout LayoutFor(int terminal_rows, int terminal_columns) {
  if (terminal_columns < pc::kScreenColumns || terminal_rows < pc::kScreenRows - 1) return {};
  const int rows = std::min(terminal_rows, pc::kScreenRows);
  return {true, (terminal_rows - rows) / 2, (terminal_columns - pc::kScreenColumns) / 2, rows};
}

std::string EnlargeRequest(int terminal_rows, int terminal_columns) {
  std::string request = "Please enlarge the terminal to 80 x 25 (it is " +
                        std::to_string(terminal_columns) + " x " + std::to_string(terminal_rows) +
                        " now)";
  if (terminal_columns >= 0 && request.size() > static_cast<size_t>(terminal_columns)) {
    request.resize(static_cast<size_t>(terminal_columns));
  }
  return request;
}

}  // namespace terminal
