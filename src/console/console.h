// The cursor-based text console and the keyboard as the program uses them beside the direct
// video writes of the window library, plus the backdrop and the two configured colours that
// every subsystem shares.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/emulated_pc.h"
#include "pc/run_time_error.h"

namespace console {

// A key as the console reads it: nothing, one character, or 0 and the scan code.
struct KeyPress {
  uint8_t length = 0;
  uint8_t first = 0;
  uint8_t second = 0;

  bool None() const { return length == 0; }
  bool Extended() const { return length == 2; }
  bool IsExtended(uint8_t scan_code) const { return length == 2 && second == scan_code; }
  bool IsCharacter(uint8_t character) const { return length == 1 && first == character; }
  // The last character of the key: the scan code of an extended key.
  uint8_t Last() const { return length == 2 ? second : first; }
};

// What the console reads beside the keys: a key, what the pointer did at a cell, or neither
// (input that brought nothing).
struct Input {
  KeyPress key;
  std::optional<pc::PointerEvent> pointer;

  bool None() const { return key.None() && !pointer; }
  bool IsPointer(pc::PointerAction action) const { return pointer && pointer->action == action; }
};

class Console {
 public:
  explicit Console(pc::EmulatedPc& pc) : pc_(pc) {}

  // Fills all 25 rows with spaces in the current colours; cursor to row 1, column 1.
  void Clear();
  // Error 5 for a foreground outside 0 to 31 or a background outside 0 to 15.
  void SetColor(int16_t foreground, int16_t background);
  // Rows 1 to 25, columns 1 to 80. A visible cursor stays visible; nothing hides it again.
  void PlaceCursor(int16_t row, int16_t column, bool visible);
  // Writes at the cursor, continuing at column 1 of the next row past column 80.
  void Write(std::string_view text);
  // Cursor to column 1 of the next row; from row 24 the rows 1 to 24 scroll up by one.
  void LineBreak();
  void WriteLine(std::string_view text) {
    Write(text);
    LineBreak();
  }
  void Pause(int16_t seconds);
  // The function-key legend is never shown; the call keeps the start-up sequence readable.
  void SwitchOffKeyLegend() {}

  // Takes the waiting key or pointer event, blocking once first when there is none; neither
  // when that input brought none.
  Input ReadInputBlocking();
  // Waits until a key, taken whole, or a click or tap; the pointer's other events pass.
  void WaitForAnyKey();

  int16_t CursorRow() const { return static_cast<int16_t>(pc_.video.Cursor().row + 1); }
  int16_t CursorColumn() const { return static_cast<int16_t>(pc_.video.Cursor().column + 1); }
  uint8_t Attribute() const { return attribute_; }

  pc::EmulatedPc& Pc() { return pc_; }

 private:
  void Put(uint8_t character);
  void ScrollUp();

  pc::EmulatedPc& pc_;
  uint8_t attribute_ = 0x07;
  // Writing into column 80 leaves the cursor there; the next character starts the next row.
  bool wrap_pending_ = false;
};

// Writes the report line of a run-time error in light grey on black at the console cursor.
void WriteFatalErrorReport(Console& console, const pc::RunTimeError& error);

// Repaints the magenta backdrop with its pattern; the cursor ends at row 24, column 1.
void PaintBackground(Console& console);

}  // namespace console
