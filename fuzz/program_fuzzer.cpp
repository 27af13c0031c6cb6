// Runs the whole program headless on arbitrary resume files and an arbitrary stream of terminal
// events against the emulated PC and the virtual clock: bytes from the terminal (decoded by the
// terminal's own key decoder, read as its reader reads them), time passing, resizes (placed by
// the terminal's own layout), signals and a pointer's events. Every run must end with Exit Program,
// a run-time error report, an ending signal or the end of the events, never with a crash or an
// access outside the emulated PC's memory and tables.
//
// Input: the events, then the files in turn, then what the print command writes, separated by
// 0xFF bytes. An event byte below 0x80 is a byte from the terminal; 0x80-0x8F lets time pass
// (the low bits times 5 ms); 0x90-0x9F is followed by one byte from the terminal, any value;
// 0xA0-0xAF is a resize, followed by the new rows and columns (a byte each, times the low bits
// plus one); 0xB0 is a stop and a continue, 0xB1 a resize signal, 0xB2-0xBB and 0xBF an ending
// signal; 0xBC-0xBE is a pointer's press, wheel step up or wheel step down, followed by its row
// and column (a byte each, taken modulo the screen's size); 0xC0-0xFE is a byte from the
// terminal too.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pc/emulated_pc.h"
#include "pc/run_time_error.h"
#include "program/career_reader.h"
#include "support/test_machine.h"
#include "support/virtual_file_system.h"
#include "terminal/key_decoder.h"
#include "terminal/screen_layout.h"

namespace {

constexpr std::array<std::string_view, 10> kFileNames = {
    "resume$.cfg", "resume$.per", "resume$.ref", "resume$.edu", "resume$.wk1",
    "resume$.wk2", "resume$.wk3", "resume$.wk4", "RESUME$.OBJ", "asc$.dat"};

constexpr int64_t kTimeStep = 5 * terminal::kMillisecond;
// As many bytes as one read of the terminal takes here.
constexpr size_t kBytesAtOnce = 32;

// An ending signal: the terminal would restore itself and end the program.
struct Ended {};

void Check(bool holds) {
  if (!holds) std::abort();
}

// The terminal's size, and every frame placed on it as the terminal would place it.
class FuzzDisplay final : public pc::Display {
 public:
  void Present(const pc::ScreenFrame& frame) override {
    Check(frame.cursor.row < pc::kScreenRows && frame.cursor.column < pc::kScreenColumns);
    Check(frame.video_mode == pc::kColourTextMode || frame.video_mode == pc::kMonochromeTextMode);
    Place();
  }
  void Resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    Place();
  }

 private:
  void Place() const {
    const terminal::ScreenLayout layout = terminal::LayoutFor(rows_, columns_);
    if (!layout.fits) {
      Check(terminal::EnlargeRequest(rows_, columns_).size() <= static_cast<size_t>(columns_));
      return;
    }
    Check(layout.rows == pc::kScreenRows || layout.rows == pc::kScreenRows - 1);
    Check(layout.top >= 0 && layout.left >= 0);
    Check(layout.top + layout.rows <= rows_ && layout.left + pc::kScreenColumns <= columns_);
  }

  int rows_ = 25;
  int columns_ = 80;
};

// Every wait put into words, as the page would, so that whatever the files hold is said safely.
class WordsNarrator final : public pc::Narrator {
 public:
  void Tell(const pc::WaitNarration& narration) override {
    Check(narration.place <= narration.count || narration.wait == pc::Wait::kAnyKey);
    words_.Next(narration);
  }

 private:
  pc::NarrationWords words_;
};

// The terminal's events in order, read as the terminal's key reader reads them: up to 32 bytes
// that have arrived at a time, a pending Esc settled only once no byte waits.
class FuzzKeys final : public pc::KeySource {
 public:
  FuzzKeys(std::string_view events, pc::InstantClock& clock, FuzzDisplay& display)
      : events_(events), clock_(clock), display_(display) {}

  void PollKeys(pc::KeyboardBuffer& buffer) override {
    if (decoded_.Empty() && !buffer.Full()) ReadOrSettle();
    MoveKeys(buffer);
  }

  // Takes events until a key has arrived or a signal wakes the wait.
  void WaitForKeys(pc::KeyboardBuffer& buffer) override {
    while (decoded_.Empty() && !buffer.Full()) {
      if (events_.empty()) throw testing_support::KeysExhausted();
      if (InputWaits()) {
        ReadOrSettle();
        continue;
      }
      decoder_.Expire(clock_.NowNanos(), decoded_);
      if (!decoded_.Empty()) break;
      if (TakeEvent()) break;
    }
    MoveKeys(buffer);
  }

 private:
  static bool IsInput(uint8_t event) {
    return event < 0x80 || (event >= 0x90 && event < 0xA0) || event >= 0xC0;
  }

  bool InputWaits() const { return !events_.empty() && IsInput(Front()); }
  uint8_t Front() const { return static_cast<uint8_t>(events_.front()); }
  uint8_t Take() {
    const uint8_t byte = Front();
    events_.remove_prefix(1);
    return byte;
  }
  uint8_t TakeArgument() { return events_.empty() ? 0 : Take(); }

  void ReadOrSettle() {
    if (!InputWaits()) {
      decoder_.Expire(clock_.NowNanos(), decoded_);
      return;
    }
    std::array<uint8_t, kBytesAtOnce> bytes{};
    size_t count = 0;
    while (count < bytes.size() && InputWaits()) {
      const uint8_t event = Take();
      bytes[count++] = event >= 0x90 && event < 0xA0 ? TakeArgument() : event;
    }
    decoder_.Feed(std::span<const uint8_t>(bytes.data(), count), clock_.NowNanos(), decoded_);
    Check(decoded_.Count() <= pc::TypeAhead::kCapacity);
  }

  // True when the event wakes the wait without a key, as a signal does.
  bool TakeEvent() {
    const uint8_t event = Take();
    if (event < 0x90) {
      clock_.Advance((event & 0x0F) * kTimeStep);
      return false;
    }
    if (event < 0xB0) {
      const int scale = (event & 0x0F) + 1;
      const int rows = TakeArgument() * scale;
      display_.Resize(rows, TakeArgument() * scale);
      return true;
    }
    if (event >= 0xBC && event <= 0xBE) {
      constexpr std::array<pc::PointerAction, 3> kActions{
          pc::PointerAction::kPress, pc::PointerAction::kWheelUp, pc::PointerAction::kWheelDown};
      const auto row = static_cast<uint8_t>(TakeArgument() % pc::kScreenRows + 1);
      const auto column = static_cast<uint8_t>(TakeArgument() % pc::kScreenColumns + 1);
      decoded_.Push(pc::InputEvent::Pointer({kActions[event - 0xBC], row, column}));
      return false;
    }
    if (event >= 0xB2) throw Ended();
    // A stop and continue, or a resize signal: the picture is sent again and the wait returns.
    return true;
  }

  void MoveKeys(pc::KeyboardBuffer& buffer) { decoded_.MoveInto(buffer); }

  std::string_view events_;
  pc::InstantClock& clock_;
  FuzzDisplay& display_;
  terminal::KeyDecoder decoder_;
  pc::TypeAhead decoded_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t separator = input.find('\xFF');
  const std::string_view events = input.substr(0, separator);
  pc::InstantClock clock;
  FuzzDisplay display;
  FuzzKeys keys(events, clock, display);
  testing_support::VirtualFileSystem files;
  testing_support::FakeCommandRunner commands;
  // The settings file is valid unless the input gives one, so that most runs get past start-up.
  files.Create(kFileNames[0], "0\r\n0\r\n7\r\n0\r\n");
  for (size_t index = 0; index <= kFileNames.size() && separator != std::string_view::npos;
       ++index) {
    input.remove_prefix(separator + 1);
    separator = input.find('\xFF');
    const std::string_view contents = input.substr(0, separator);
    if (index < kFileNames.size()) {
      files.Create(kFileNames[index], contents);
    } else {
      commands.WillWrite(contents);
    }
  }
  WordsNarrator narrator;
  pc::EmulatedPc pc(clock, display, keys, files, commands, narrator);
  try {
    program::CareerReader reader(pc);
    reader.Run();
  } catch (const pc::RunTimeError&) {
  } catch (const testing_support::KeysExhausted&) {
  } catch (const Ended&) {
  }
  return 0;
}
