// Career Reader: wires the real terminal, clock, current directory and command interpreter into
// the emulated PC, runs the program, and leaves the terminal as it was on every way out.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/console.h"
#include "host/current_directory.h"
#include "host/posix_command_runner.h"
#include "host/real_clock.h"
#include "pc/emulated_pc.h"
#include "pc/run_time_error.h"
#include "pc/video_adapter.h"
#include "shell/career_reader.h"
#include "terminal/terminal.h"
#include "terminal/terminal_keys.h"

namespace {

int RunProgram(terminal::Terminal& terminal) {
  host::RealClock clock;
  host::CurrentDirectory directory;
  terminal::TerminalKeys keys(terminal, clock);
  host::PosixCommandRunner commands(
      host::ChooseInterpreter(std::getenv("COMSPEC"), std::getenv("SHELL")), terminal);
  pc::EmulatedPc pc(clock, terminal, keys, directory, commands);
  commands.FollowCursorOf(pc.video);
  pc.video.SetVideoMode(terminal.HasColours() ? pc::kColourTextMode : pc::kMonochromeTextMode);
  shell::CareerReader reader(pc);
  try {
    const int status = reader.Run();
    pc.video.PresentNow();
    terminal.Restore();
    return status;
  } catch (const pc::RunTimeError& error) {
    // An error before the first draw never switches the terminal: it reaches stderr only.
    if (pc.video.Drawn()) console::WriteFatalErrorReport(reader.TheConsole(), error);
    pc.files.CloseAll();
    pc.video.PresentNow();
    terminal.Restore();
    std::fprintf(stderr, "%s\n", error.what());
    return error.Number();
  }
}

}  // namespace

int main() {
  const bool unicode = terminal::ChooseUtf8Locale();
  std::string problem;
  const std::unique_ptr<terminal::Terminal> terminal = terminal::Terminal::Open(unicode, problem);
  if (!terminal) {
    std::fprintf(stderr, "career-reader: %s\n", problem.c_str());
    return 1;
  }
  return RunProgram(*terminal);
}
