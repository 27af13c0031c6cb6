// What the web tests compare the page with: the program run by the same set-up the page runs
// (web/web_program.h), on an emulated PC that draws nowhere, with the resume read from DIR and
// one key at each wait. It prints the screen standing at each wait, then how the run ended:
//
//   screen HEX ROW COLUMN VISIBLE   the 4000 bytes of video memory, the cursor from 1
//   ended STATUS | error NUMBER TEXT | waiting
//
//   reference_screens DIR [KEY]...
//
// KEY is named as the page names it, but turned into the PC's key word by a table of this tool's
// own, written from the PC keyboard's codes, so that a fault in the page's key names shows as a
// difference instead of being made twice.
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "host/current_directory.h"
#include "pc/clock.h"
#include "pc/command_runner.h"
#include "pc/keyboard.h"
#include "pc/last_frame_display.h"
#include "pc/run_time_error.h"
#include "pc/scripted_keys.h"
#include "web/web_program.h"

namespace {

struct KnownKey {
  std::string_view name;
  uint16_t key;  // scan code, then character
};
constexpr std::array kKnownKeys = {
    KnownKey{"ArrowUp", 0x4800},    KnownKey{"ArrowDown", 0x5000}, KnownKey{"ArrowLeft", 0x4B00},
    KnownKey{"ArrowRight", 0x4D00}, KnownKey{"PageUp", 0x4900},    KnownKey{"PageDown", 0x5100},
    KnownKey{"Home", 0x4700},       KnownKey{"End", 0x4F00},       KnownKey{"Clear", 0x4C00},
    KnownKey{"Insert", 0x5200},     KnownKey{"Delete", 0x5300},    KnownKey{"Enter", 0x1C0D},
    KnownKey{"Escape", 0x011B},     KnownKey{"Backspace", 0x0E08}, KnownKey{"F1", 0x3B00},
    KnownKey{"F2", 0x3C00},         KnownKey{"F3", 0x3D00},        KnownKey{"F4", 0x3E00},
    KnownKey{"F5", 0x3F00},         KnownKey{"F6", 0x4000},        KnownKey{"F7", 0x4100},
    KnownKey{"F8", 0x4200},         KnownKey{"F9", 0x4300},        KnownKey{"F10", 0x4400},
};

// 0 for a name this tool does not know.
uint16_t KeyWord(std::string_view name) {
  for (const KnownKey& known : kKnownKeys) {
    if (known.name == name) return known.key;
  }
  if (name.size() == 1 && name[0] >= ' ' && name[0] < 0x7F) {
    const auto character = static_cast<uint8_t>(name[0]);
    return pc::KeyWord(pc::kAsciiScanCodes[character], character);
  }
  return 0;
}

// Printing writes nothing; there is no shell to hand the screen to.
class SilentPrinting final : public pc::CommandRunner {
 public:
  void RunCommand(std::string_view, pc::CommandOutput&) override {}
  void RunInteractive() override { throw pc::RunTimeError(pc::kIllegalFunctionCall); }
};

void PrintScreen(const pc::LastFrameDisplay& display) {
  std::string hex;
  for (const uint8_t byte : display.Cells()) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  const pc::CursorState cursor = display.Cursor();
  std::printf("screen %s %d %d %d\n", hex.c_str(), cursor.row + 1, cursor.column + 1,
              cursor.visible ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::span arguments(argv, static_cast<size_t>(argc));
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: reference_screens DIR [KEY]...\n");
    return 2;
  }
  host::NamedDirectory directory(arguments[1]);
  pc::InstantClock clock;
  pc::LastFrameDisplay display;
  pc::ScriptedKeys keys;
  for (const char* name : arguments.subspan(2)) {
    const uint16_t key = KeyWord(name);
    if (key == 0) {
      std::fprintf(stderr, "reference_screens: no key is named %s\n", name);
      return 2;
    }
    keys.Add(key);
  }
  keys.OnEachWait([&display] { PrintScreen(display); });
  SilentPrinting printing;
  try {
    pc::SilentNarrator narrator;
    const web::Ending ending =
        web::RunCareerReader(clock, display, keys, directory, printing, narrator);
    PrintScreen(display);
    if (ending.error) {
      std::printf("error %d %s\n", ending.status, ending.error->c_str());
    } else {
      std::printf("ended %d\n", ending.status);
    }
  } catch (const pc::KeysRanOut&) {
    std::printf("waiting\n");
  }
  return 0;
}
