/*
 * Has CursorMoves write one move per table row into a string and compares the bytes with those the
 * row expects. Moved starts from the ANSI capabilities, lets the row's edit change them before the
 * moves are built, and may offer a ShownRow, so that a move right can be made by writing cells
 * again. A second test asks for the price of moves right without writing them.
 */
#include "terminal/cursor_moves.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/renderer_pages.h"

namespace terminal {
namespace {

// A row whose first cells the terminal is known to show, one byte each.
class ShownRow final : public CellRewriter {
 public:
  ShownRow(int row, std::string_view cells) : row_(row), cells_(cells) {}
  bool Rewrite(ByteSink& out, int row, int from, int to, size_t limit) override {
    // The range is half open, so 10 to 12 writes cells 10 and 11, "kl". Another row, or an end
    // past the known cells, is refused before a byte goes out: 45 to 46 ends past the 40 cells, so
    // that move has to be a sequence.
    if (row != row_ || to > static_cast<int>(cells_.size())) return false;
    // The limit is exclusive: under a limit of 3, two cells are written and three are refused.
    if (static_cast<size_t>(to - from) >= limit) return false;
    out.Put(cells_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
    return true;
  }

 private:
  int row_;
  std::string_view cells_;
};

using Edit = std::function<void(TerminalCapabilities&)>;
// Rows that set cells_shown spell this out, since the fields of a Case are filled in order.
void AsTheyAre(TerminalCapabilities&) {}

struct Case {
  std::string_view name;
  CursorPlace from;
  CursorPlace to;
  std::string expected;
  Edit edit = AsTheyAre;
  bool cells_shown = false;  // row 4's first 40 cells may be written again
};

std::string Moved(const Case& c) {
  TerminalCapabilities caps = AnsiCapabilities();
  c.edit(caps);
  const CursorMoves moves(caps);
  ShownRow shown(4, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN");
  std::string bytes;
  ByteSink out(&bytes);
  moves.Put(out, c.from, c.to, c.cells_shown ? &shown : nullptr);
  EXPECT_EQ(out.Size(), bytes.size()) << c.name;
  return bytes;
}

TEST(CursorMovesTest, TakesTheCheapestWayTheCapabilitiesOffer) {
  // A start that is not known rules out relative moves, which leaves home and the address.
  const CursorPlace unknown{};
  const std::vector<Case> cases = {
      {"already there: nothing", {3, 3}, {3, 3}, ""},
      {"from anywhere: the address", unknown, {4, 10}, "\033[5;11H"},
      {"from anywhere to the top left: home, shorter than the address", unknown, {0, 0}, "\033[H"},
      {"without home: the address",
       unknown,
       {0, 0},
       "\033[1;1H",
       [](TerminalCapabilities& c) { c.home.clear(); }},
      {"one right: the single step", {4, 10}, {4, 11}, "\033[C"},
      {"one right over a known cell: the cell written again",
       {4, 10},
       {4, 11},
       "k",
       AsTheyAre,
       true},
      {"two right over known cells: written again", {4, 10}, {4, 12}, "kl", AsTheyAre, true},
      {"seven right: the count, shorter than writing the cells",
       {4, 10},
       {4, 17},
       "\033[7C",
       AsTheyAre,
       true},
      {"right over cells not known: a move", {4, 45}, {4, 46}, "\033[C", AsTheyAre, true},
      {"three back: single steps", {5, 41}, {5, 38}, "\b\b\b"},
      {"far back: the column", {5, 70}, {5, 2}, "\033[3G"},
      {"one down: line feed", {4, 10}, {5, 10}, "\n"},
      {"to the next row's start: carriage return and line feed", {4, 40}, {5, 0}, "\r\n"},
      {"to the next row's start without a line feed: newline",
       {4, 40},
       {5, 0},
       "\033E",
       [](TerminalCapabilities& c) {
         // Carriage return with line feed and \033E are both two bytes, so the line feed is taken
         // away to leave newline without an equal.
         c.cud1.clear();
         c.nel = "\033E";
       }},
      {"up, the row as short as the count: the row, first in the table",
       {10, 5},
       {3, 5},
       "\033[4d"},
      {"up, without the row: the count",
       {10, 5},
       {3, 5},
       "\033[7A",
       [](TerminalCapabilities& c) { c.vpa.clear(); }},
      {"one up: the single step", {10, 5}, {9, 5}, "\033[A"},
      {"far and across: the address", {0, 0}, {20, 60}, "\033[21;61H"},
      {"up and to the row's start: carriage return, then the row", {20, 60}, {2, 0}, "\r\033[3d"},
      {"near the top left: home, then down",
       {20, 60},
       {1, 0},
       "\033[H\n",
       [](TerminalCapabilities& c) { c.cr.clear(); }},
      {"after the last column, the same row: carriage return", {4, -1}, {4, 0}, "\r"},
      {"after the last column: the column, never a relative move", {4, -1}, {4, 5}, "\033[6G"},
      {"after the last column without the column: carriage return, then right",
       {4, -1},
       {4, 5},
       "\r\033[5C",
       [](TerminalCapabilities& c) { c.hpa.clear(); }},
      {"nothing but the address",
       {4, 10},
       {5, 11},
       "\033[6;12H",
       [](TerminalCapabilities& c) {
         // Copied out first, because the next line empties the whole set, the address with it.
         const std::string cup = c.cup;
         c = TerminalCapabilities();
         c.cup = cup;
       }},
  };
  for (const Case& c : cases) EXPECT_EQ(Moved(c), c.expected) << c.name;
}

TEST(CursorMovesTest, PricesAMoveRightByItsCheapestWay) {
  // Prices are byte counts. Six columns right takes four bytes as a count and five as a column,
  // because column 16 is sent counted from one, as 17. With the column alone on offer the price is
  // therefore 5.
  const CursorMoves moves(AnsiCapabilities());
  EXPECT_EQ(moves.RightCost(10, 11), 3u) << "\033[C";
  EXPECT_EQ(moves.RightCost(10, 16), 4u) << "\033[6C";
  TerminalCapabilities columns_only;
  columns_only.hpa = AnsiCapabilities().hpa;
  EXPECT_EQ(CursorMoves(columns_only).RightCost(10, 16), 5u) << "\033[17G";
}

}  // namespace
}  // namespace terminal
