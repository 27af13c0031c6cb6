// The least is worked out row by row in reading order. Within a row a small search finds the
// cheapest way to cover every changed cell with the model's operations (write a cell, repeat a
// glyph, erase blanks, erase to the row's end, move the cursor), the pen being part of the
// search's state; between rows the cursor goes on from where the row's best way left it.
#include "least_output.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <stdexcept>

namespace bench {
namespace {

// A sequence the terminal lacks is priced at this length, so that it loses to a real one. Repeated
// and Move test for it before they multiply or add.
constexpr int64_t kAbsent = kAbsentCapability;
constexpr int64_t kDecPrivateModeBytes = 8;  // CSI ? 1049 h
constexpr int64_t kCursorModeBytes = 6;      // CSI ? 25 h

// Indexes below 16 have short codes: foreground 3 gives 33 and background 12 gives 104, while
// foreground 200 needs 38;5;200.
std::string ColourParameter(const Colour& colour, bool foreground) {
  switch (colour.kind) {
    case Colour::Kind::kDefault:
      return foreground ? "39" : "49";
    case Colour::Kind::kIndexed:
      if (colour.index < 8) return (foreground ? "3" : "4") + std::to_string(colour.index);
      if (colour.index < 16) return (foreground ? "9" : "10") + std::to_string(colour.index - 8);
      return (foreground ? "38;5;" : "48;5;") + std::to_string(colour.index);
    case Colour::Kind::kRgb:
      return (foreground ? "38;2;" : "48;2;") + std::to_string(colour.red) + ";" +
             std::to_string(colour.green) + ";" + std::to_string(colour.blue);
  }
  return {};
}

struct Flag {
  bool Rendition::*member;
  const char* on;
  const char* off;
};
// LookBytes prices a flag only if it is listed here. Bold goes off with 22, since 21 means double
// underline on many terminals.
constexpr std::array<Flag, 7> kFlags = {{{&Rendition::bold, "1", "22"},
                                         {&Rendition::italic, "3", "23"},
                                         {&Rendition::underline, "4", "24"},
                                         {&Rendition::blink, "5", "25"},
                                         {&Rendition::reverse, "7", "27"},
                                         {&Rendition::conceal, "8", "28"},
                                         {&Rendition::strike, "9", "29"}}};

// CSI, the parameters joined by ';', and the final 'm'.
int64_t SgrLength(const std::vector<std::string>& parameters) {
  // Three bytes for ESC, [ and m. The parameters 1 and 38;5;200 add 9 and one separator, 13 in
  // all; an empty list stays at three.
  int64_t length = 3;
  for (const std::string& p : parameters) length += static_cast<int64_t>(p.size());
  if (!parameters.empty()) length += static_cast<int64_t>(parameters.size()) - 1;
  return length;
}

// The background a blank cell shows: with reverse video, its foreground.
struct Shown {
  Colour colour;
  // Set when reverse video shows the default foreground as background. No background code names
  // that colour, as 49 gives the default background.
  bool from_foreground;
  bool operator==(const Shown&) const = default;
};
Shown ShownBackground(const Rendition& look) {
  return look.reverse ? Shown{look.foreground, look.foreground.kind == Colour::Kind::kDefault}
                      : Shown{look.background, false};
}

bool IsBlank(const TerminalCell& cell) {
  return cell.glyph.empty() || cell.glyph == " ";
}

// Foreground, bold, italic and blink do not count on a blank; the background and the lines drawn
// across it do.
bool BlankFits(const Rendition& pen, const Rendition& wanted) {
  return ShownBackground(pen) == ShownBackground(wanted) && pen.underline == wanted.underline &&
         pen.strike == wanted.strike;
}

// An empty cell costs the one space that would be written; otherwise the UTF-8 length counts, so a
// box-drawing line costs 3.
int64_t GlyphBytes(const TerminalCell& cell) {
  return cell.glyph.empty() ? 1 : static_cast<int64_t>(cell.glyph.size());
}

// Puts the pen right for writing `cell`, returning the bytes that costs.
int64_t PreparePen(Rendition& pen, const TerminalCell& cell) {
  if (!IsBlank(cell)) {
    if (pen == cell.look) return 0;
    const int64_t bytes = LookBytes(pen, cell.look);
    pen = cell.look;
    return bytes;
  }
  if (BlankFits(pen, cell.look)) return 0;
  // A blank may keep the pen's foreground and weight and change only what shows.
  Rendition background_only = pen;
  background_only.reverse = false;
  background_only.underline = cell.look.underline;
  background_only.strike = cell.look.strike;
  const Shown shown = ShownBackground(cell.look);
  Rendition choice = cell.look;
  // With bold white 15 on blue in the pen and a plain default-coloured blank on cyan 6 wanted, CSI
  // 46 m costs 5 bytes against 7 for CSI 0;46 m. A reversed default foreground cannot be had this
  // way, so that look is taken whole.
  if (!shown.from_foreground) {
    background_only.background = shown.colour;
    if (LookBytes(pen, background_only) < LookBytes(pen, cell.look)) choice = background_only;
  }
  const int64_t bytes = LookBytes(pen, choice);
  pen = choice;
  return bytes;
}

int64_t Repeated(int64_t single, int count) {
  return single >= kAbsent ? kAbsent : single * count;
}

int64_t Capability(const std::function<int64_t(int)>& capability, int value) {
  return capability ? capability(value) : kAbsent;
}

// Where the cursor stands; after the last column is written it waits to wrap, and from there
// only absolute columns are safe.
struct Cursor {
  CellPosition at;
  bool pending_wrap = false;
};

// Absolute capabilities count from 0, hence column - 1. From column 10 to 12, two CSI C cost 6
// bytes and CSI 2 C costs 4, so where the terminal has both, the second is the better relative
// move.
int64_t HorizontalBytes(const SequenceLengths& caps, Cursor from, int column) {
  const int current = from.at.column;
  if (column == current && !from.pending_wrap) return 0;
  int64_t best = Capability(caps.hpa, column - 1);
  if (column == 1) best = std::min(best, caps.cr);
  if (from.pending_wrap) return best;
  if (column > current) {
    best = std::min(
        {best, Repeated(caps.cuf1, column - current), Capability(caps.cuf, column - current)});
  } else if (column < current) {
    best = std::min(
        {best, Repeated(caps.cub1, current - column), Capability(caps.cub, current - column)});
  }
  return best;
}

// A waiting wrap is left to HorizontalBytes, which then charges an absolute column or CR even if
// the column stays.
int64_t VerticalBytes(const SequenceLengths& caps, Cursor from, int row) {
  const int current = from.at.row;
  if (row == current) return 0;
  int64_t best = Capability(caps.vpa, row - 1);
  if (row > current) {
    best =
        std::min({best, Repeated(caps.cud1, row - current), Capability(caps.cud, row - current)});
  } else {
    best =
        std::min({best, Repeated(caps.cuu1, current - row), Capability(caps.cuu, current - row)});
  }
  return best;
}

// Weighs one absolute jump against a vertical and a horizontal move together. From the end of row
// 5 to the start of row 6, a one-byte CR and a one-byte line feed cost 2 where CSI 6 H costs 4.
int64_t Move(const SequenceLengths& caps, Cursor from, CellPosition to) {
  if (from.at == to && !from.pending_wrap) return 0;
  int64_t absolute = caps.cup ? caps.cup(to.row - 1, to.column - 1) : kAbsent;
  if (to == CellPosition{1, 1}) absolute = std::min(absolute, caps.home);
  const int64_t vertical = VerticalBytes(caps, from, to.row);
  const int64_t horizontal = HorizontalBytes(caps, from, to.column);
  const int64_t relative =
      vertical >= kAbsent || horizontal >= kAbsent ? kAbsent : vertical + horizontal;
  return std::min(absolute, relative);
}

// An erase lays down background only, without lines. Unless the terminal erases in the pen's
// colour (`bce`), it can produce just the default background.
bool Erasable(const SequenceLengths& caps, const TerminalCell& cell) {
  const Shown shown = ShownBackground(cell.look);
  return IsBlank(cell) && !shown.from_foreground && !cell.look.underline && !cell.look.strike &&
         (caps.bce || shown.colour.kind == Colour::Kind::kDefault);
}

// The pen an erase needs: the blank's background, and nothing drawn through or under it.
int64_t PrepareEraser(Rendition& pen, const TerminalCell& cell) {
  Rendition keep_foreground = pen;
  keep_foreground.reverse = false;
  keep_foreground.underline = false;
  keep_foreground.strike = false;
  keep_foreground.background = ShownBackground(cell.look).colour;
  // The other candidate takes the cell's whole look with reverse undone; on a tie the pen's own
  // foreground stays. Extend calls this only for Erasable cells, so there are no lines to clear
  // from it.
  Rendition plain = cell.look;
  plain.reverse = false;
  plain.background = keep_foreground.background;
  const Rendition choice =
      LookBytes(pen, plain) < LookBytes(pen, keep_foreground) ? plain : keep_foreground;
  const int64_t bytes = LookBytes(pen, choice);
  pen = choice;
  return bytes;
}

// Empty and multi-byte glyphs fail the size test; a space passes.
bool IsRepeatable(const TerminalCell& cell) {
  return cell.glyph.size() == 1 && cell.glyph[0] >= 0x20 && cell.glyph[0] < 0x7F;
}

int64_t ModeBytes(const TerminalState& before, const TerminalState& after) {
  int64_t bytes = 0;
  if (before.alternate_screen != after.alternate_screen) bytes += kDecPrivateModeBytes;
  if (before.cursor_visible != after.cursor_visible) bytes += kCursorModeBytes;
  return bytes;
}

// One way of covering a row so far: the pen it leaves and what it has cost.
struct Way {
  Rendition pen;
  LeastBytes cost;
};

// Where the row's search ends: every changed cell covered, the cursor at `cursor`.
struct RowEnd {
  Cursor cursor;
  Way way;
};

// Keeps the cheaper of two ways that leave the same pen.
void Offer(std::vector<Way>& ways, const Way& way) {
  // Ways with different pens are kept side by side, since a dearer one may save a colour change
  // further on. With equal pens the rest of the row costs the same, so only the cheaper is worth
  // keeping.
  for (Way& existing : ways) {
    if (existing.pen == way.pen) {
      if (way.cost.Total() < existing.cost.Total()) existing = way;
      return;
    }
  }
  ways.push_back(way);
}

// Ends compete on cost alone, whatever cursor and pen they leave; the first found wins a tie.
void OfferEnd(std::optional<RowEnd>& best, const RowEnd& end) {
  if (!best || end.way.cost.Total() < best->way.cost.Total()) best = end;
}

// Works left to right: ways_[c] lists the cheapest way found to column c for each pen, and Extend
// adds only to columns further right, so a list is final when its turn comes. The capabilities and
// the `after` screen are held by reference and must outlive the object; `before` is read only in
// the constructor.
class RowSearch {
 public:
  RowSearch(const SequenceLengths& caps, const TerminalState& before, const TerminalState& after,
            int row)
      : caps_(caps),
        after_(after),
        row_(row),
        columns_(after.columns),
        changed_(static_cast<size_t>(after.columns) + 2, false) {
    for (int column = 1; column <= columns_; ++column)
      changed_[column] = !LookAlike(before.At(row, column), after.At(row, column));
  }

  bool AnyChanged() const { return NextChanged(1) <= columns_; }

  // The cheapest end of the row from `start` with pen `pen`.
  RowEnd Cheapest(Cursor start, const Rendition& pen) {
    // ways_[c]: the cursor at column c of the row (c = columns + 1: waiting to wrap), every
    // changed cell left of c covered.
    ways_.assign(static_cast<size_t>(columns_) + 2, {});
    best_.reset();
    // Nothing left of the first changed cell is touched; the cursor goes straight there from
    // whatever row it was on.
    const int first = NextChanged(1);
    Way entry{pen, {}};
    entry.cost.moves = Move(caps_, start, {row_, first});
    Offer(ways_[first], entry);
    for (int column = first; column <= columns_; ++column) {
      for (const Way& way : std::vector<Way>(ways_[column])) Extend(column, way);
    }
    for (const Way& way : ways_[columns_ + 1]) OfferEnd(best_, {{{row_, columns_}, true}, way});
    if (!best_) throw std::logic_error("no way to the end of row " + std::to_string(row_));
    return *best_;
  }

 private:
  int NextChanged(int column) const {
    while (column <= columns_ && !changed_[column]) ++column;
    return column;
  }
  const TerminalCell& At(int column) const { return after_.At(row_, column); }
  Cursor CursorAt(int column) const {
    return column > columns_ ? Cursor{{row_, columns_}, true} : Cursor{{row_, column}, false};
  }

  // Lands on column `to` having written up to it: done if nothing changed remains.
  void Arrive(int to, const Way& way) {
    if (NextChanged(to) > columns_) OfferEnd(best_, {CursorAt(to), way});
    if (to <= columns_ + 1) Offer(ways_[to], way);
  }

  void Extend(int column, const Way& way) {
    const TerminalCell& cell = At(column);
    // Write the cell as it is, changed or not (rewriting a gap may beat moving past it).
    {
      Way next = way;
      // With changes at columns 5 and 7 and a letter of the same look at 6, rewriting it costs 1
      // byte where CSI C costs 3.
      next.cost.looks += PreparePen(next.pen, cell);
      next.cost.glyphs += GlyphBytes(cell);
      Arrive(column + 1, next);
    }
    // Move past unchanged cells to the next changed one.
    if (!changed_[column]) {
      const int to = NextChanged(column);
      if (to > columns_) {
        OfferEnd(best_, {CursorAt(column), way});
      } else {
        Way next = way;
        next.cost.moves += Move(caps_, CursorAt(column), {row_, to});
        Offer(ways_[to], next);
      }
    }
    // Cells that look alike from here: one glyph repeated, or (blanks) erased.
    int last = column;
    // The run ignores whether its cells changed. Blanks may differ in hidden attributes, and a pen
    // that fits the first fits them all.
    while (last < columns_ && LookAlike(At(last + 1), cell) &&
           (IsBlank(cell) || At(last + 1).look == cell.look))
      ++last;
    if (IsRepeatable(cell) && caps_.rep) {
      Way pen_set = way;
      pen_set.cost.looks += PreparePen(pen_set.pen, cell);
      for (int end = column + 1; end <= last; ++end) {
        Way next = pen_set;
        // The count includes the cell at `column`: a run from 3 to 7 asks for rep(5), which has to
        // price the first glyph too, and goes on at 8. Shorter stretches are offered as well.
        next.cost.glyphs += caps_.rep(end - column + 1);
        Arrive(end + 1, next);
      }
    }
    if (!Erasable(caps_, cell)) return;
    Way eraser = way;
    eraser.cost.looks += PrepareEraser(eraser.pen, cell);
    // EL clears to the end of the row, so it serves only when the run reaches the last column.
    // Nothing remains after it, so the row ends here with no wrap waiting.
    if (last == columns_ && caps_.el < kAbsent) {
      Way next = eraser;
      next.cost.glyphs += caps_.el;
      OfferEnd(best_, {CursorAt(column), next});
    }
    if (!caps_.ech) return;
    // The cursor stays where the erase began, so a move follows to what remains.
    for (int end = column + 1; end <= last; ++end) {
      Way next = eraser;
      next.cost.glyphs += caps_.ech(end - column + 1);
      const int to = NextChanged(end + 1);
      if (to > columns_) {
        OfferEnd(best_, {CursorAt(column), next});
      } else {
        // An erase of 3 to 6 with the next change at 9 moves from 3, not from 7.
        next.cost.moves += Move(caps_, CursorAt(column), {row_, to});
        Offer(ways_[to], next);
      }
    }
  }

  const SequenceLengths& caps_;
  const TerminalState& after_;
  int row_;
  int columns_;
  std::vector<bool> changed_;
  std::vector<std::vector<Way>> ways_;
  std::optional<RowEnd> best_;
};

// Adds to `runs`, so the caller sets it to zero first. Changes at columns 3, 4 and 7 return 3 and
// add 2 runs.
int ChangedCells(const TerminalState& before, const TerminalState& after, int row, int& runs) {
  int cells = 0;
  bool in_run = false;
  for (int column = 1; column <= after.columns; ++column) {
    const bool changed = !LookAlike(before.At(row, column), after.At(row, column));
    if (changed && !in_run) ++runs;
    in_run = changed;
    cells += changed ? 1 : 0;
  }
  return cells;
}

}  // namespace

TerminalState::TerminalState(int rows_in, int columns_in)
    : rows(rows_in), columns(columns_in), cells(static_cast<size_t>(rows_in) * columns_in) {}

// Rows and columns count from 1: with 80 columns, row 2, column 3 is index 82. Without the check,
// column 81 would read the next row's first cell.
const TerminalCell& TerminalState::At(int row, int column) const {
  if (row < 1 || row > rows || column < 1 || column > columns)
    throw std::out_of_range("cell outside the grid");
  return cells[static_cast<size_t>(row - 1) * columns + (column - 1)];
}

TerminalCell& TerminalState::At(int row, int column) {
  return const_cast<TerminalCell&>(static_cast<const TerminalState&>(*this).At(row, column));
}

// A field added to LeastBytes has to be added here too, or sums over frames lose it.
LeastBytes& LeastBytes::operator+=(const LeastBytes& other) {
  changed_cells += other.changed_cells;
  runs += other.runs;
  moves += other.moves;
  looks += other.looks;
  glyphs += other.glyphs;
  modes += other.modes;
  wrapper += other.wrapper;
  acknowledgement += other.acknowledgement;
  return *this;
}

// A cell without a glyph and a space count as the same blank, so replacing one with the other is
// no change.
bool LookAlike(const TerminalCell& a, const TerminalCell& b) {
  const bool a_blank = IsBlank(a);
  if (a_blank != IsBlank(b)) return false;
  if (a_blank) return BlankFits(a.look, b.look);
  return a.glyph == b.glyph && a.look == b.look;
}

// Prices two forms and takes the shorter: only the differences, or a reset and then everything
// wanted. From bold underlined red on blue to the default look, the first is CSI 22;24;39;49 m, 14
// bytes, and the second CSI m, 3.
int64_t LookBytes(const Rendition& from, const Rendition& to) {
  if (from == to) return 0;
  std::vector<std::string> changes;
  std::vector<std::string> from_reset = {"0"};
  for (const Flag& flag : kFlags) {
    if (from.*flag.member != to.*flag.member)
      changes.emplace_back(to.*flag.member ? flag.on : flag.off);
    if (to.*flag.member) from_reset.emplace_back(flag.on);
  }
  if (from.foreground != to.foreground) changes.push_back(ColourParameter(to.foreground, true));
  if (from.background != to.background) changes.push_back(ColourParameter(to.background, false));
  if (to.foreground.kind != Colour::Kind::kDefault)
    from_reset.push_back(ColourParameter(to.foreground, true));
  if (to.background.kind != Colour::Kind::kDefault)
    from_reset.push_back(ColourParameter(to.background, false));
  if (from_reset.size() == 1) from_reset.clear();  // CSI m alone resets
  return std::min(SgrLength(changes), SgrLength(from_reset));
}

int64_t MoveBytes(const SequenceLengths& caps, const TerminalState& from, CellPosition to) {
  return Move(caps, {from.cursor, from.cursor_pending_wrap}, to);
}

// Takes the rows from top to bottom; the cursor and pen that one row's best way leaves are where
// the next changed row starts.
LeastBytes LeastForUpdate(const SequenceLengths& caps, const TerminalState& before,
                          const TerminalState& after, bool acknowledged) {
  if (before.rows != after.rows || before.columns != after.columns)
    throw std::invalid_argument("screens of different sizes");
  LeastBytes least;
  Cursor cursor{before.cursor, before.cursor_pending_wrap};
  Rendition pen = before.pen;
  int rows_changed = 0;
  for (int row = 1; row <= after.rows; ++row) {
    RowSearch search(caps, before, after, row);
    if (!search.AnyChanged()) continue;
    ++rows_changed;
    int runs = 0;
    least.changed_cells += ChangedCells(before, after, row, runs);
    least.runs += runs;
    const RowEnd end = search.Cheapest(cursor, pen);
    least.moves += end.way.cost.moves;
    least.looks += end.way.cost.looks;
    least.glyphs += end.way.cost.glyphs;
    cursor = end.cursor;
    pen = end.way.pen;
  }
  // The final position matters only if the cursor can be seen.
  if (after.cursor_visible) least.moves += Move(caps, cursor, after.cursor);
  least.modes += ModeBytes(before, after);
  // A change within one row is priced without the synchronized wrapper.
  if (rows_changed > 1) least.wrapper = kSynchronizedWrapperBytes;
  // Comes last because Total must cover the rest: an update that sends nothing asks for nothing.
  if (acknowledged && least.Total() > 0) least.acknowledgement = kAcknowledgementRequestBytes;
  return least;
}

LeastBytes LeastForRepaint(const SequenceLengths& caps, const TerminalState& before,
                           const TerminalState& after, bool acknowledged) {
  // The erase colour: the background most blank cells show.
  std::map<int, std::pair<int64_t, Colour>> counts;
  for (const TerminalCell& cell : after.cells) {
    if (!IsBlank(cell)) continue;
    const Shown shown = ShownBackground(cell.look);
    if (shown.from_foreground) continue;
    const Colour& c = shown.colour;
    // Keys cannot collide: -1 for the default, 0 to 255 for indexes, 256 and up for RGB, so RGB 0,
    // 0, 1 gives 257.
    const int key = c.kind == Colour::Kind::kDefault ? -1
                    : c.kind == Colour::Kind::kIndexed
                        ? c.index
                        : 256 + (c.red << 16 | c.green << 8 | c.blue);
    auto& entry = counts[key];
    ++entry.first;
    entry.second = c;
  }
  Rendition erase;
  int64_t most = 0;
  for (const auto& [key, entry] : counts) {
    // On a tie the lowest key stays, so the default colour beats index 0. With no blank counted,
    // the erase colour stays as Rendition starts it.
    if (entry.first > most) {
      most = entry.first;
      erase.background = entry.second;
    }
  }
  // Stands for the screen just after the clear: blank in the erase colour, cursor home. Blanks of
  // that colour then cost nothing, and the modes come from `before`, so a real mode change is
  // still charged.
  TerminalState erased(after.rows, after.columns);
  for (TerminalCell& cell : erased.cells) cell = TerminalCell{" ", erase};
  erased.cursor = {1, 1};
  erased.pen = erase;
  erased.cursor_visible = before.cursor_visible;
  erased.alternate_screen = before.alternate_screen;
  LeastBytes least = LeastForUpdate(caps, erased, after, acknowledged);
  // The pen change before the clear starts from the real pen. Of `before` only the pen and modes
  // are read, so its size may differ.
  least.modes += LookBytes(before.pen, erase) + caps.clear;
  // Overrides LeastForUpdate, which leaves out the wrapper when at most one row changes and the
  // acknowledgement when nothing is sent.
  least.wrapper = kSynchronizedWrapperBytes;
  if (acknowledged) least.acknowledgement = kAcknowledgementRequestBytes;
  return least;
}

}  // namespace bench
