// Career Reader: reads the command line, then either checks the resume or wires the real
// terminal, clock, current directory and command interpreter into the emulated PC, runs the
// program, and leaves the terminal as it was on every way out.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "check/resume_checker.h"
#include "console/console.h"
#include "host/current_directory.h"
#include "host/posix_command_runner.h"
#include "host/real_clock.h"
#include "host/refusing_command_runner.h"
#include "pc/emulated_pc.h"
#include "pc/run_time_error.h"
#include "pc/video_adapter.h"
#include "resume/file_names.h"
#include "shell/career_reader.h"
#include "shell/command_line_options.h"
#include "shell/program_options.h"
#include "show/section_show.h"
#include "terminal/terminal.h"
#include "terminal/terminal_clock.h"
#include "terminal/terminal_keys.h"

namespace {

// Findings, then the summary, then any screens asked for; the status says whether there was
// an error.
int RunCheck(const shell::CommandLineOptions& options) {
  host::CurrentDirectory directory;
  const check::Findings findings = check::CheckResume(directory);
  for (const check::Finding& finding : findings)
    std::printf("%s\n", check::FormatFinding(finding, options.directory).c_str());
  std::printf("%s\n", check::Summary(findings).c_str());
  if (options.show) std::fputs(show::ShowScreens(directory, *options.show).c_str(), stdout);
  return check::ExitStatus(findings);
}

int RunProgram(terminal::Terminal& terminal, host::RealClock& host_clock,
               const shell::CommandLineOptions& command_line) {
  const shell::ProgramOptions& options = command_line.program;
  host::CurrentDirectory directory;
  terminal::TerminalKeys keys(terminal, host_clock);
  // The emulated PC's sleeps go on reading the terminal's answers to its frames.
  terminal::TerminalClock clock(host_clock, terminal, keys);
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
    if (resume::IsResumeFile(error.File()))
      std::fprintf(stderr, "%s\n", shell::CheckSuggestion(command_line.directory).c_str());
    return error.Number();
  }
}

}  // namespace

int main(int argc, char** argv) {
  shell::CommandLineOptions options =
      shell::ParseCommandLine(std::span<char*>(argv, static_cast<size_t>(argc)));
  switch (options.action) {
    case shell::Action::Help:
      std::fputs(std::string(shell::HelpText()).c_str(), stdout);
      return 0;
    case shell::Action::Version:
      std::fputs(shell::VersionText().c_str(), stdout);
      return 0;
    case shell::Action::UsageError:
      std::fprintf(stderr, "%s\n", options.problem.c_str());
      return shell::kUsageErrorStatus;
    case shell::Action::View:
    case shell::Action::Check:
      break;
  }
  if (shell::SecureByEnvironment(std::getenv("CAREER_READER_SECURE")))
    options.program.secure = true;
  // Into DIR before anything else, so an interpreter the program starts begins there too.
  std::string problem;
  if (!options.directory.empty() && !host::EnterDirectory(options.directory, problem)) {
    std::fprintf(stderr, "career-reader: %s\n", problem.c_str());
    return 1;
  }
  if (options.action == shell::Action::Check) return RunCheck(options);

  const bool unicode = terminal::ChooseUtf8Locale();
  host::RealClock clock;
  const std::unique_ptr<terminal::Terminal> terminal =
      terminal::Terminal::Open(unicode, clock, problem);
  if (!terminal) {
    std::fprintf(stderr, "career-reader: %s\n", problem.c_str());
    return 1;
  }
  return RunProgram(*terminal, clock, options);
}
