/*
 * Turns text into cells of the emulated screen at the cursor that the video adapter holds.
 * Characters go from Write through Put, which acts on control codes, draws the rest and moves the
 * cursor; line feeds and wraps meet in LineBreak, which scrolls from row 24. The state kept here
 * is the current attribute and a pending wrap, which an explicit cursor move has to drop. Keys and
 * pointer events come in one at a time through ReadInputBlocking.
 */
#include "console/console.h"

#include "pc/run_time_error.h"
#include "pc/text_colours.h"

namespace console {
namespace {

constexpr int kScrollRows = 24;
constexpr uint8_t kBell = 7;

}  // namespace

void Console::Clear() {
  for (int row = 1; row <= pc::kScreenRows; ++row) {
    for (int column = 1; column <= pc::kScreenColumns; ++column) {
      pc_.video.SetCell(row, column, ' ', attribute_);
    }
  }
  wrap_pending_ = false;
  pc_.video.SetCursorPosition(1, 1);
}

void Console::SetColor(int16_t foreground, int16_t background) {
  // Checked before anything is stored, so a refused pair leaves the old attribute in force.
  if (foreground < 0 || foreground > pc::kHighestForeground || background < 0 ||
      background > pc::kHighestBackground) {
    throw pc::RunTimeError(pc::kIllegalFunctionCall);
  }
  const int blink = foreground > 15 ? 0x80 : 0;
  // The background keeps three bits, so 8 to 15 come out as 0 to 7: 31 on 15 gives 0x80 | 0x70 |
  // 0x0F = 0xFF.
  attribute_ = static_cast<uint8_t>(blink | (background & 0x07) << 4 | (foreground & 0x0F));
}

void Console::PlaceCursor(int16_t row, int16_t column, bool visible) {
  wrap_pending_ = false;
  pc_.video.SetCursorPosition(row, column);
  if (visible) pc_.video.SetCursorVisible(true);
}

void Console::Write(std::string_view text) {
  for (const char character : text) Put(static_cast<uint8_t>(character));
}

void Console::Put(uint8_t character) {
  switch (character) {
    case kBell:
      pc_.video.Beep();
      return;
    case '\t':
      // Moves at least one column: from 8 to 9, from 9 to 17. From column 73 on, the cursor stops
      // at 80 with the wrap pending; without that test the tab would run on into the next row.
      do Put(' ');
      while (CursorColumn() % 8 != 1 && !wrap_pending_);
      return;
    case '\n':
      LineBreak();
      return;
    case '\r':
      wrap_pending_ = false;
      pc_.video.SetCursorPosition(CursorRow(), 1);
      return;
    case 11:
    case 12:
    case 28:
    case 29:
    case 30:
    case 31:
      return;  // cursor controls; the program writes none of them
    default:
      break;
  }
  // The wrap waits for the next drawn character, so a line that fills column 80 and then breaks
  // moves down one row, not two.
  if (wrap_pending_) LineBreak();
  const int row = CursorRow();
  const int column = CursorColumn();
  pc_.video.SetCell(row, column, character, attribute_);
  if (column < pc::kScreenColumns) {
    pc_.video.SetCursorPosition(row, column + 1);
  } else {
    wrap_pending_ = true;
  }
}

void Console::LineBreak() {
  wrap_pending_ = false;
  const int row = CursorRow();
  if (row == kScrollRows) {
    ScrollUp();
    pc_.video.SetCursorPosition(row, 1);
  } else {
    // Row 25 lies outside the scrolling area: a line break there stays on it.
    pc_.video.SetCursorPosition(row < pc::kScreenRows ? row + 1 : row, 1);
  }
}

void Console::ScrollUp() {
  pc::VideoAdapter& video = pc_.video;
  // Goes from the top down, so each row is copied before it is overwritten.
  for (int row = 1; row < kScrollRows; ++row) {
    for (int column = 1; column <= pc::kScreenColumns; ++column) {
      video.SetCell(row, column, video.CharAt(row + 1, column), video.AttrAt(row + 1, column));
    }
  }
  for (int column = 1; column <= pc::kScreenColumns; ++column) {
    video.SetCell(kScrollRows, column, ' ', attribute_);
  }
}

void Console::Pause(int16_t seconds) {
  pc_.video.PresentNow();
  // Widened before multiplying, since 3 seconds in nanoseconds already exceed 32 bits.
  pc_.clock.SleepNanos(int64_t{seconds} * 1'000'000'000);
  pc_.video.Reanchor();
}

Input Console::ReadInputBlocking() {
  if (!pc_.keyboard.PollInputBlocking()) return {};
  const pc::InputEvent input = pc_.keyboard.ReadInput();
  if (!input.IsKey()) return {{}, input.pointer};
  const auto character = static_cast<uint8_t>(input.key & 0xFF);
  const auto scan_code = static_cast<uint8_t>(input.key >> 8);
  // A zero low byte marks an extended key: 0x4400 becomes length 2 with 0 and 68.
  if (character == 0) return {{2, 0, scan_code}, std::nullopt};
  return {{1, character, 0}, std::nullopt};
}

void Console::WaitForAnyKey() {
  for (;;) {
    const Input input = ReadInputBlocking();
    if (!input.key.None() || input.IsPointer(pc::PointerAction::kPress)) return;
  }
}

void WriteFatalErrorReport(Console& console, const pc::RunTimeError& error) {
  console.SetColor(7, 0);
  console.WriteLine(error.what());
}

void PaintBackground(Console& console) {
  static constexpr std::string_view kPattern =
      "   .\x04.       .\x04.       .\x04.       .\x04.      .\x04.       .\x04.       .\x04."
      "       .\x04.";
  console.SetColor(15, 5);
  console.Clear();
  // Starts the pattern on row 2; four breaks each time put it on rows 6, 10, 14, 18 and 22. The
  // last line gets two, because more would scroll the backdrop.
  console.LineBreak();
  for (int line = 1; line <= 6; ++line) {
    console.Write(kPattern);
    const int breaks = line < 6 ? 4 : 2;
    for (int i = 0; i < breaks; ++i) console.LineBreak();
  }
}

}  // namespace console
