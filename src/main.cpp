// Career Reader: wires the real terminal, clock, current directory and command interpreter into
// the emulated PC, runs the program, and leaves the terminal as it was on every way out.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "pc/clock.h"
#include "pc/emulated_pc.h"
#include "pc/file_system.h"
#include "pc/posix_command_runner.h"
#include "pc/run_time_error.h"
#include "pc/video_adapter.h"
#include "shell/career_reader.h"
#include "shell/console.h"
#include "terminal/terminal.h"
#include "terminal/terminal_keys.h"

namespace {

int RunProgram(terminal::Terminal& terminal) {
  pc::RealClock clock;
  pc::CurrentDirectory directory;
  terminal::TerminalKeys keys(terminal, clock);
  pc::PosixCommandRunner commands(
      pc::ChooseInterpreter(std::getenv("COMSPEC"), std::getenv("SHELL")), terminal);
  pc::EmulatedPc pc(clock, terminal, keys, directory, commands);
  commands.FollowCursorOf(pc.video);
  // Colour mode on every terminal: one without colours shows the picture by brightness.
  pc.video.SetVideoMode(pc::kColourTextMode);
  shell::CareerReader reader(pc);
  try {
    const int status = reader.Run();
    pc.video.PresentNow();
    terminal.Restore();
    return status;
  } catch (const pc::RunTimeError& error) {
    // An error before the first draw never switches the terminal: it reaches stderr only.
    if (pc.video.Drawn()) shell::WriteFatalErrorReport(reader.TheConsole(), error);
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
