// Career Reader: wires the real terminal, clock, current directory and command interpreter into
// the emulated PC, runs the program, and leaves the terminal as it was on every way out.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "host/current_directory.h"
#include "host/posix_command_runner.h"
#include "host/real_clock.h"
#include "host/refusing_command_runner.h"
#include "pc/emulated_pc.h"
#include "pc/run_time_error.h"
#include "pc/video_adapter.h"
#include "shell/career_reader.h"
#include "shell/program_options.h"
#include "terminal/terminal.h"
#include "terminal/terminal_keys.h"

namespace {

// --secure, and CAREER_READER_SECURE: kept apart from the rest of the command line so that it
// folds into the getopt_long parser as one more long option.
shell::ProgramOptions SecureOptions(int argc, char** argv) {
  shell::ProgramOptions options;
  options.secure = shell::SecureByEnvironment(std::getenv("CAREER_READER_SECURE"));
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    if (std::string_view(argv[i]) == "--secure") options.secure = true;
  }
  return options;
}

int RunProgram(terminal::Terminal& terminal, const shell::ProgramOptions& options) {
  host::RealClock clock;
  host::CurrentDirectory directory;
  terminal::TerminalKeys keys(terminal, clock);
  // A secure session never looks at COMSPEC or SHELL and has no runner that could start them.
  host::RefusingCommandRunner refusing;
  std::optional<host::PosixCommandRunner> posix;
  if (!options.secure)
    posix.emplace(host::ChooseInterpreter(std::getenv("COMSPEC"), std::getenv("SHELL")), terminal);
  pc::CommandRunner& commands = posix ? static_cast<pc::CommandRunner&>(*posix) : refusing;
  pc::EmulatedPc pc(clock, terminal, keys, directory, commands);
  if (posix) posix->FollowCursorOf(pc.video);
  // Colour mode on every terminal: one without colours shows the picture by brightness.
  pc.video.SetVideoMode(pc::kColourTextMode);
  shell::CareerReader reader(pc, options);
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

int main(int argc, char** argv) {
  const shell::ProgramOptions options = SecureOptions(argc, argv);
  const bool unicode = terminal::ChooseUtf8Locale();
  std::string problem;
  const std::unique_ptr<terminal::Terminal> terminal = terminal::Terminal::Open(unicode, problem);
  if (!terminal) {
    std::fprintf(stderr, "career-reader: %s\n", problem.c_str());
    return 1;
  }
  return RunProgram(*terminal, options);
}
