// Career Reader: reads the command line, then either checks the resume or wires the real
// terminal, clock, current directory and command interpreter into the emulated PC, runs the
// program, and leaves the terminal as it was on every way out.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/resume_checker.h"
#include "console/console.h"
#include "host/current_directory.h"
#include "host/locale_choice.h"
#include "host/option_arguments.h"
#include "host/posix_command_runner.h"
#include "host/real_clock.h"
#include "host/refusing_command_runner.h"
#include "pc/emulated_pc.h"
#include "pc/file_system.h"
#include "pc/message_text.h"
#include "pc/run_time_error.h"
#include "pc/video_adapter.h"
#include "program/career_reader.h"
#include "program/program_options.h"
#include "reader_options/command_line_options.h"
#include "resume/file_names.h"
#include "show/section_show.h"
#include "terminal/terminal.h"
#include "terminal/terminal_clock.h"
#include "terminal/terminal_keys.h"

namespace {

// Findings, then the summary, then any screens asked for; the status says whether there was
// an error.
// They are written for the locale's terminal: UTF-8, or ASCII alone as the viewer draws.
int RunCheck(const reader_options::CommandLineOptions& options) {
  const pc::MessageCharset charset =
      host::ChooseUtf8Locale() ? pc::MessageCharset::kUtf8 : pc::MessageCharset::kAscii;
  host::NamedDirectory directory(".");
  const check::Findings findings = check::CheckResume(directory);
  for (const check::Finding& finding : findings)
    std::printf("%s\n", check::FormatFinding(finding, options.directory, charset).c_str());
  std::printf("%s\n", check::Summary(findings).c_str());
  if (options.show)
    std::fputs(show::ShowScreens(directory, *options.show, charset).c_str(), stdout);
  return check::ExitStatus(findings);
}

// One line of the program's own on stderr; what it repeats is escaped already.
void Say(std::string_view line) {
  std::fprintf(stderr, "career-reader: %.*s\n", static_cast<int>(line.size()), line.data());
}

// What keeps the program from starting: a DIR it cannot enter, or a terminal that cannot be used
// (found at the start or at the first draw). Both end it with status 1.
int CannotStart(std::string_view problem) {
  Say(problem);
  return 1;
}

// Runs the program to its end: "Exit Program", or a run-time error reported on the screen and
// on stderr, with a pointer to --check where a resume file was at fault. The report names a file
// or an interpreter as found (SHELL, COMSPEC), so on stderr it is escaped as outside text.
int RunToTheEnd(pc::EmulatedPc& pc, program::CareerReader& reader, terminal::Terminal& terminal,
                const reader_options::CommandLineOptions& command_line,
                pc::MessageCharset charset) {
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
    std::fprintf(stderr, "%s\n", pc::EscapedForMessage(error.what(), charset).c_str());
    if (resume::IsResumeFile(error.File())) {
      // The PC's own words for it say nothing of the cause.
      if (error.Number() == pc::kOutOfMemory)
        std::fprintf(
            stderr,
            "career-reader: %s is too large: the program reads files of less than %zu MiB\n",
            pc::EscapedForMessage(error.File(), charset).c_str(), pc::kFileLimitMiB);
      std::fprintf(stderr, "%s\n",
                   reader_options::CheckSuggestion(command_line.directory, charset).c_str());
    }
    return error.Number();
  }
}

// The emulated PC and the program live on the heap, so the program runs on a small stack
// (ulimit -s 64).
int RunProgram(terminal::Terminal& terminal, host::RealClock& host_clock,
               const reader_options::CommandLineOptions& command_line, pc::MessageCharset charset) {
  const program::ProgramOptions& options = command_line.program;
  host::CurrentDirectory directory(terminal);
  terminal::TerminalKeys keys(terminal, host_clock);
  // The emulated PC's sleeps go on reading the terminal's answers to its frames, and act on
  // signals, as its key waits do.
  terminal::TerminalClock clock(host_clock, terminal, keys);
  // A secure session never looks at COMSPEC or SHELL and has no runner that could start them.
  host::RefusingCommandRunner refusing;
  std::optional<host::PosixCommandRunner> posix;
  if (!options.secure) {
    const char* comspec = std::getenv("COMSPEC");
    const char* shell = std::getenv("SHELL");
    posix.emplace(host::ChooseInterpreter(comspec, shell),
                  host::InterpreterVariable(comspec, shell), terminal, terminal);
  }
  // The terminal shows the screen alone: nothing beside it to tell what the program waits for.
  pc::SilentNarrator narrator;
  pc::CommandRunner& commands = posix ? static_cast<pc::CommandRunner&>(*posix) : refusing;
  const auto pc =
      std::make_unique<pc::EmulatedPc>(clock, terminal, keys, directory, commands, narrator);
  if (posix) posix->FollowCursorOf(pc->video);
  // Colour mode on every terminal: one without colours shows the picture by brightness.
  pc->video.SetVideoMode(pc::kColourTextMode);
  const auto reader = std::make_unique<program::CareerReader>(*pc, options);
  try {
    return RunToTheEnd(*pc, *reader, terminal, command_line, charset);
  } catch (const terminal::SetUpFailure& failure) {
    terminal.Restore();
    return CannotStart(failure.what());
  }
}

int RunCareerReader(const reader_options::CommandLineOptions& options, bool unicode) {
  if (options.action == reader_options::Action::kCheck) return RunCheck(options);
  host::RealClock clock;
  terminal::TerminalOptions terminal_options;
  terminal_options.unicode = unicode;
  // Served over SSH through a login shell, Ctrl+\ would end the shell and the session before
  // the reader's terminal is restored; a secure session has no use for it.
  if (options.program.secure) terminal_options.quit = terminal::QuitCharacter::kOrdinaryKey;
  std::string problem;
  std::string notice;
  const std::unique_ptr<terminal::Terminal> terminal =
      terminal::Terminal::Open(terminal_options, clock, problem, notice);
  if (!terminal) return CannotStart(problem);
  if (!notice.empty()) Say(notice);
  return RunProgram(*terminal, clock, options, pc::CharsetFor(unicode));
}

// The terminal library alone needs over 100 KiB of stack to read a terminal's description, more
// than a small `ulimit -s` leaves the main thread. So the program runs on a thread of its own
// with a stack of ordinary size; the main thread only waits, every signal blocked, so that each
// one reaches the program's thread.
constexpr size_t kProgramStackBytes = 8 * 1024 * 1024;

struct ProgramThread {
  const reader_options::CommandLineOptions* options = nullptr;
  bool unicode = false;
  sigset_t signals_of_main{};
  int status = 0;
};

void* RunProgramThread(void* argument) {
  auto& thread = *static_cast<ProgramThread*>(argument);
  pthread_sigmask(SIG_SETMASK, &thread.signals_of_main, nullptr);
  thread.status = RunCareerReader(*thread.options, thread.unicode);
  return nullptr;
}

int RunOnProgramThread(const reader_options::CommandLineOptions& options, bool unicode) {
  ProgramThread thread;
  thread.options = &options;
  thread.unicode = unicode;
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &thread.signals_of_main);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kProgramStackBytes);
  pthread_t program;
  const bool started = pthread_create(&program, &attributes, RunProgramThread, &thread) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) {
    pthread_sigmask(SIG_SETMASK, &thread.signals_of_main, nullptr);
    return RunCareerReader(options, unicode);
  }
  pthread_join(program, nullptr);
  return thread.status;
}

}  // namespace

int main(int argc, char** argv) {
  // The locale first: the messages repeat what the user gave in the characters the user's
  // terminal shows.
  const bool unicode = host::ChooseUtf8Locale();
  const pc::MessageCharset charset = pc::CharsetFor(unicode);
  reader_options::CommandLineOptions options =
      reader_options::ParseCommandLine(std::vector<std::string>(argv, argv + argc), charset);
  switch (options.action) {
    case reader_options::Action::kHelp:
      std::fputs(std::string(reader_options::HelpText()).c_str(), stdout);
      return 0;
    case reader_options::Action::kVersion:
      std::fputs(reader_options::VersionText().c_str(), stdout);
      return 0;
    case reader_options::Action::kUsageError:
      std::fputs(options.problem.c_str(), stderr);
      return host::kUsageErrorStatus;
    case reader_options::Action::kView:
    case reader_options::Action::kCheck:
      break;
  }
  if (program::SecureByEnvironment(std::getenv("CAREER_READER_SECURE")))
    options.program.secure = true;
  // Into DIR before anything else, so an interpreter the program starts begins there too.
  std::string problem;
  if (!options.directory.empty() && !host::EnterDirectory(options.directory, charset, problem))
    return CannotStart(problem);
  return RunOnProgramThread(options, unicode);
}
