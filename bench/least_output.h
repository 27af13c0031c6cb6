// The yardstick of the output benchmark: the fewest bytes that take a terminal from one screen
// to the next under a small, fixed model of what a program may send (docs/performance.md gives
// the model in words). Screens are plain data here, so the computation can be checked apart
// from any terminal emulator.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal_capabilities.h"

namespace bench {

struct Colour {
  enum class Kind : uint8_t { kDefault, kIndexed, kRgb };
  Kind kind = Kind::kDefault;
  uint8_t index = 0;  // kIndexed: palette entry 0-255
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Colour&) const = default;
};

// Everything a select-graphic-rendition sequence can set: the colours (direct ones too) and
// attributes the peers send besides those the program does. Not the program's e2e::Cell, which
// keeps only what the program's own screens are checked by, nor its renderer's look, an index
// into the styles of the PC's sixteen colours.
struct Rendition {
  Colour foreground;
  Colour background;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  bool conceal = false;
  bool strike = false;
  bool operator==(const Rendition&) const = default;
};

// A cell of the measuring terminal, as libvterm shows it.
struct TerminalCell {
  std::string glyph;  // UTF-8; empty for a never-written cell (shows as a space)
  Rendition look;
};

struct CellPosition {
  int row = 1;  // 1-based
  int column = 1;
  bool operator==(const CellPosition&) const = default;
};

// A terminal's state as far as output costs depend on it: beside the cells, the pen, the
// modes and a cursor waiting to wrap, which e2e::Screen has no need of.
struct TerminalState {
  TerminalState() = default;
  TerminalState(int rows, int columns);

  int rows = 0;
  int columns = 0;
  std::vector<TerminalCell> cells;  // row by row
  CellPosition cursor;
  bool cursor_pending_wrap = false;  // after the last column was written: no relative moves
  bool cursor_visible = true;
  bool alternate_screen = false;
  Rendition pen;  // what the next glyph would be written with

  const TerminalCell& At(int row, int column) const;
  TerminalCell& At(int row, int column);
};

// The lengths of the terminal type's sequences that a least may use, worked out once from the
// program's own terminal::TerminalCapabilities, so that the measuring threads never call tiparm
// (which formats into one static buffer); parameters are 0-based as tiparm takes them. An empty
// function, or kAbsentCapability, where the entry has none.
inline constexpr int64_t kAbsentCapability = 1 << 30;
struct SequenceLengths {
  std::function<int64_t(int row, int column)> cup;
  std::function<int64_t(int)> hpa, vpa, cuf, cub, cuu, cud;
  std::function<int64_t(int)> ech;  // erase n cells
  std::function<int64_t(int)> rep;  // repeat the last glyph so it stands n times in all
  int64_t home = kAbsentCapability, cuf1 = kAbsentCapability, cub1 = kAbsentCapability,
          cuu1 = kAbsentCapability, cud1 = kAbsentCapability, cr = kAbsentCapability,
          clear = kAbsentCapability, el = kAbsentCapability;
  bool bce = false;  // erased cells take the current background

  // Reads the entry with the program's terminfo reader; throws where the type is unknown. Not
  // thread-safe (terminfo's state is global), but the result may be shared by any threads.
  static SequenceLengths FromTerminfo(std::string_view terminal_type);
  // The lengths of `entry`'s strings. Not thread-safe either.
  static SequenceLengths Of(const terminal::TerminalCapabilities& entry);
};

// The pieces of a least, so a report can show where the bytes go.
struct LeastBytes {
  int64_t changed_cells = 0;
  int64_t runs = 0;
  int64_t moves = 0;   // cursor moves, and short gaps overwritten instead
  int64_t looks = 0;   // SGR sequences
  int64_t glyphs = 0;  // UTF-8 bytes of the changed cells, or the erasing or repeating of them
  int64_t modes = 0;   // alternate screen and cursor visibility, erasing for a repaint
  int64_t wrapper = 0;
  int64_t acknowledgement = 0;
  int64_t Total() const { return moves + looks + glyphs + modes + wrapper + acknowledgement; }
  LeastBytes& operator+=(const LeastBytes& other);
};

inline constexpr int64_t kSynchronizedWrapperBytes = 16;    // CSI ? 2026 h ... CSI ? 2026 l
inline constexpr int64_t kAcknowledgementRequestBytes = 4;  // CSI 5 n

// Whether two cells look alike on screen: a blank shows only its background (and any line
// drawn through or under it), so its foreground and weight do not matter.
bool LookAlike(const TerminalCell& a, const TerminalCell& b);

// The shortest single SGR sequence that turns `from` into `to`: the attributes that differ, or
// a reset followed by every attribute `to` sets. 0 when they are equal.
int64_t LookBytes(const Rendition& from, const Rendition& to);

// The cheapest cursor motion from the grid's cursor to `to`: an absolute move, or a vertical
// then a horizontal move, each the shortest capability for it.
int64_t MoveBytes(const SequenceLengths& caps, const TerminalState& from, CellPosition to);

// The least for an update of a terminal showing `before` so that it shows `after`.
// `acknowledged`: the program asks for an acknowledgement of each frame.
LeastBytes LeastForUpdate(const SequenceLengths& caps, const TerminalState& before,
                          const TerminalState& after, bool acknowledged);

// The least for painting `after` whole, whatever the terminal showed: erase in the most common
// background, then update from the erased screen. Modes and pen are taken from `before`.
LeastBytes LeastForRepaint(const SequenceLengths& caps, const TerminalState& before,
                           const TerminalState& after, bool acknowledged);

}  // namespace bench
