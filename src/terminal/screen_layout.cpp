/*
 * Settles which terminal size to use and where the screen goes on it. Rows and columns are decided
 * separately, the first positive source winning, and the result is capped before it is used for
 * placing. No state is kept between calls. A size that is too small gives a layout of zeros with
 * fits false.
 */
#include "terminal/screen_layout.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "pc/display.h"

namespace terminal {
namespace {

// A positive decimal number, however large (capped); 0 for anything else.
int SizeFromEnvironment(const char* text) {
  if (text == nullptr) return 0;
  const char* end = text + std::strlen(text);
  // Signs and spaces are refused here, so "-5" and "+30" count as unset.
  if (text == end || !std::all_of(text, end, [](char c) { return c >= '0' && c <= '9'; })) return 0;
  int value = 0;
  const auto [stop, error] = std::from_chars(text, end, value);
  // A number too big for int is still a valid size, so it becomes the cap instead of 0.
  if (error == std::errc::result_out_of_range) return kLargestPlacedSize;
  return stop == end ? value : 0;
}

int OneWay(int reported, const char* environment, int entry, int fallback) {
  int size = reported;
  if (size <= 0) size = SizeFromEnvironment(environment);
  if (size <= 0) size = entry;
  if (size <= 0) size = fallback;
  return std::min(size, kLargestPlacedSize);
}

}  // namespace

TerminalSize PlacementSize(TerminalSize reported, const char* lines, const char* columns,
                           TerminalSize entry) {
  return {OneWay(reported.rows, lines, entry.rows, 24),
          OneWay(reported.columns, columns, entry.columns, 80)};
}

ScreenLayout LayoutFor(int terminal_rows, int terminal_columns) {
  if (terminal_columns < pc::kScreenColumns || terminal_rows < pc::kScreenRows - 1) return {};
  const int rows = std::min(terminal_rows, pc::kScreenRows);
  // Halves round down, leaving an odd spare row or column at the bottom or right: 50 rows give (50
  // - 25) / 2 = 12 above and 13 below.
  return {true, (terminal_rows - rows) / 2, (terminal_columns - pc::kScreenColumns) / 2, rows};
}

std::string EnlargeRequest(int terminal_rows, int terminal_columns) {
  std::string request = "Please enlarge the terminal to 80 x 24 (it is " +
                        std::to_string(terminal_columns) + " x " + std::to_string(terminal_rows) +
                        " now)";
  if (terminal_columns >= 0 && request.size() > static_cast<size_t>(terminal_columns)) {
    request.resize(static_cast<size_t>(terminal_columns));
  }
  return request;
}

}  // namespace terminal
