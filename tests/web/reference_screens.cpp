// What the browser tests compare the page with: the program run on an emulated PC that draws
// nowhere, with the browser's options (no shell to hand the screen to; printing writes
// nothing), the resume read from DIR and one key at each wait, named as the page names them.
// It prints the screen standing at each wait, then how the run ended:
//
//   screen HEX ROW COLUMN VISIBLE   the 4000 bytes of video memory, the cursor from 1
//   ended STATUS | error NUMBER TEXT | waiting
//
//   reference_screens DIR [KEY]...
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "host/current_directory.h"
#include "pc/clock.h"
#include "pc/command_runner.h"
#include "pc/emulated_pc.h"
#include "pc/last_frame_display.h"
#include "pc/run_time_error.h"
#include "pc/scripted_keys.h"
#include "program/career_reader.h"
#include "program/program_options.h"
#include "web/key_names.h"

namespace {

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
    const uint16_t key = web::KeyWordForName(name);
    if (key == 0) {
      std::fprintf(stderr, "reference_screens: no key is named %s\n", name);
      return 2;
    }
    keys.Add(key);
  }
  keys.OnEachWait([&display] { PrintScreen(display); });
  SilentPrinting printing;
  pc::SilentNarrator narrator;
  pc::EmulatedPc pc(clock, display, keys, directory, printing, narrator);
  pc.video.SetVideoMode(pc::kColourTextMode);
  program::CareerReader reader(pc, program::kBrowserOptions);
  try {
    const int status = reader.Run();
    pc.video.PresentNow();
    PrintScreen(display);
    std::printf("ended %d\n", status);
  } catch (const pc::RunTimeError& error) {
    if (pc.video.Drawn()) console::WriteFatalErrorReport(reader.TheConsole(), error);
    pc.files.CloseAll();
    pc.video.PresentNow();
    PrintScreen(display);
    std::printf("error %d %s\n", error.Number(), error.what());
  } catch (const pc::KeysRanOut&) {
    std::printf("waiting\n");
  }
  return 0;
}
