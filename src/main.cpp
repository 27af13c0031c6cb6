// Career Reader: wires the real terminal, clock, current directory and command interpreter into
// the emulated PC, runs the program, and leaves the terminal as it was on every way out.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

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

// A terminal that cannot be used, found at the start or at the first draw.
int TerminalProblem(std::string_view problem) {
  std::fprintf(stderr, "career-reader: %.*s\n", static_cast<int>(problem.size()), problem.data());
  return 1;
}

// Runs the program to its end: "Exit Program", or a run-time error reported on the screen and
// on stderr.
int RunToTheEnd(pc::EmulatedPc& pc, shell::CareerReader& reader, terminal::Terminal& terminal) {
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

// The emulated PC and the program live on the heap, so the program runs on a small stack
// (ulimit -s 64).
int RunProgram(terminal::Terminal& terminal) {
  host::RealClock clock(terminal);
  host::CurrentDirectory directory(terminal);
  terminal::TerminalKeys keys(terminal, clock);
  const char* comspec = std::getenv("COMSPEC");
  const char* shell = std::getenv("SHELL");
  host::PosixCommandRunner commands(host::ChooseInterpreter(comspec, shell),
                                    host::InterpreterVariable(comspec, shell), terminal, terminal);
  const auto pc = std::make_unique<pc::EmulatedPc>(clock, terminal, keys, directory, commands);
  commands.FollowCursorOf(pc->video);
  pc->video.SetVideoMode(terminal.HasColours() ? pc::kColourTextMode : pc::kMonochromeTextMode);
  const auto reader = std::make_unique<shell::CareerReader>(*pc);
  try {
    return RunToTheEnd(*pc, *reader, terminal);
  } catch (const terminal::SetUpFailure& failure) {
    terminal.Restore();
    return TerminalProblem(failure.what());
  }
}

int RunCareerReader() {
  const bool unicode = terminal::ChooseUtf8Locale();
  std::string problem;
  const std::unique_ptr<terminal::Terminal> terminal = terminal::Terminal::Open(unicode, problem);
  if (!terminal) return TerminalProblem(problem);
  return RunProgram(*terminal);
}

// The terminal library alone needs over 100 KiB of stack to read a terminal's description, more
// than a small `ulimit -s` leaves the main thread. So the program runs on a thread of its own
// with a stack of ordinary size; the main thread only waits, every signal blocked, so that each
// one reaches the program's thread.
constexpr size_t kProgramStackBytes = 8 * 1024 * 1024;

struct ProgramThread {
  sigset_t signals_of_main{};
  int status = 0;
};

void* RunProgramThread(void* argument) {
  auto& thread = *static_cast<ProgramThread*>(argument);
  pthread_sigmask(SIG_SETMASK, &thread.signals_of_main, nullptr);
  thread.status = RunCareerReader();
  return nullptr;
}

}  // namespace

int main() {
  ProgramThread thread;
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
    return RunCareerReader();
  }
  pthread_join(program, nullptr);
  return thread.status;
}
