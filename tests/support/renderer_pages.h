// What the renderer's tests share: an 80 x 25 page to draw on and a capability set written by
// hand, with the strings of a common ANSI terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/display.h"
#include "pc/video_adapter.h"
#include "terminal/terminal_capabilities.h"

namespace terminal {

// Put, Fill and Set return the page itself, so a test can chain them; later calls overwrite
// earlier cells.
class Page {
 public:
  // The default attribute is bright white on blue.
  explicit Page(uint8_t attribute = 0x1F) {
    Fill(0, 0, pc::kScreenRows, pc::kScreenColumns, ' ', attribute);
  }

  // 0-based rows and columns; one byte per cell.
  Page& Put(int row, int column, std::string_view text, uint8_t attribute) {
    for (const char c : text) Set(row, column++, static_cast<uint8_t>(c), attribute);
    return *this;
  }
  Page& Fill(int row, int column, int rows, int columns, uint8_t character, uint8_t attribute) {
    for (int r = row; r < row + rows; ++r)
      for (int c = column; c < column + columns; ++c) Set(r, c, character, attribute);
    return *this;
  }
  Page& Set(int row, int column, uint8_t character, uint8_t attribute) {
    // Each cell is two bytes, character then attribute: row 1, column 2 starts at (80 + 2) * 2 =
    // 164. The column is not checked, so text put past column 79 goes on in the next row.
    const size_t at = static_cast<size_t>(row * pc::kScreenColumns + column) * 2;
    cells_[at] = character;
    cells_[at + 1] = attribute;
    return *this;
  }
  pc::ScreenFrame Frame() const { return {cells_, cursor, mode, beeps}; }

  // Tests set these three directly, and Frame() hands them over with the cells.
  pc::CursorState cursor;
  uint8_t mode = pc::kColourTextMode;
  int16_t beeps = 0;

 private:
  std::array<uint8_t, pc::kPageBytes> cells_{};
};

inline TerminalCapabilities AnsiCapabilities() {
  TerminalCapabilities c;
  // The %i makes both parameters 1-based: row 4, column 9 gives "5;10".
  c.cup = "\033[%i%p1%d;%p2%dH";
  c.home = "\033[H";
  c.hpa = "\033[%i%p1%dG";
  c.vpa = "\033[%i%p1%dd";
  c.cuf = "\033[%p1%dC";
  c.cuf1 = "\033[C";
  c.cub = "\033[%p1%dD";
  c.cub1 = "\b";
  c.cuu = "\033[%p1%dA";
  c.cuu1 = "\033[A";
  c.cud = "\033[%p1%dB";
  c.cud1 = "\n";
  c.cr = "\r";
  c.clear = "\033[H\033[2J";
  c.el = "\033[K";
  c.ech = "\033[%p1%dX";
  // Prints the character once, then repeats it one time fewer than the count: five in all sends a
  // repeat of 4.
  c.rep = "%p1%c\033[%p2%{1}%-%db";
  c.sgr0 = "\033[m";
  c.op = "\033[39;49m";
  // Colours 0 to 7 use codes 30 to 37 and 8 to 15 use 90 to 97: 4 gives 34 and 12 gives 94.
  c.setaf = "\033[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m";
  c.setab = "\033[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m";
  c.bold = "\033[1m";
  c.blink = "\033[5m";
  c.rev = "\033[7m";
  c.smul = "\033[4m";
  c.smacs = "\016";
  c.rmacs = "\017";
  // Pairs each line-drawing character with itself.
  c.acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.civis = "\033[?25l";
  c.cnorm = "\033[?25h";
  c.smcup = "\033[?1049h";
  c.rmcup = "\033[?1049l";
  c.bel = "\a";
  c.colours = 16;
  c.auto_margins = true;
  c.eats_newline_glitch = true;
  c.erases_in_background = true;
  c.moves_in_attributes = true;
  return c;
}

}  // namespace terminal
