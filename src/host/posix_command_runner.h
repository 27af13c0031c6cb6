// The command interpreter on a POSIX system: a child process of the interpreter that COMSPEC,
// SHELL or /bin/sh names. A command line runs in a session of its own, with no terminal, its
// output read through one pipe as it arrives; an interactive session is handed the real
// terminal. Either can be ended by the signals the program receives meanwhile; failures to
// start it are run-time errors naming the interpreter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "pc/command_runner.h"
#include "pc/safe_points.h"
#include "pc/video_adapter.h"

namespace host {

inline constexpr std::string_view kFallbackInterpreter = "/bin/sh";

// COMSPEC where it is set and not empty, else SHELL likewise, else /bin/sh. Either may be null.
std::string ChooseInterpreter(const char* comspec, const char* shell);
// The variable ChooseInterpreter took the interpreter from; empty for /bin/sh.
std::string_view InterpreterVariable(const char* comspec, const char* shell);

// A command that is asked to end gets SIGTERM, its whole process group, and SIGKILL this long
// after if any of it is still there.
inline constexpr int64_t kCommandKillDelayMillis = 2000;

// The run-time error for an interpreter that cannot be started: a missing file 53, permission
// denied 70, not enough memory 7, anything else 5.
int16_t StartFailureError(int error_number);

class PosixCommandRunner final : public pc::CommandRunner {
 public:
  // `variable` (COMSPEC, SHELL or empty) is named with the interpreter in start-up errors.
  PosixCommandRunner(std::string interpreter, std::string_view variable,
                     pc::TerminalHandover& terminal, pc::SafePoints& signals)
      : interpreter_(std::move(interpreter)),
        variable_(variable),
        terminal_(terminal),
        signals_(signals) {}

  // The adapter whose cursor marks where the terminal cursor goes for an interactive session;
  // the adapter is created after the runner, so it is attached once it exists.
  void FollowCursorOf(const pc::VideoAdapter& video) { video_ = &video; }

  // Returns once the interpreter has ended and what it wrote has been read, even while a child
  // it left behind still holds its output; Ctrl-C or Ctrl-\ meanwhile ends it, as does any
  // signal that ends the program, which the program then acts on at its next safe point.
  void RunCommand(std::string_view command_line, pc::CommandOutput& output) override;
  void RunInteractive() override;

 private:
  // The interpreter as start-up errors name it: "/bin/nosuch (COMSPEC)".
  std::string Described() const;

  std::string interpreter_;
  std::string variable_;
  pc::TerminalHandover& terminal_;
  pc::SafePoints& signals_;
  const pc::VideoAdapter* video_ = nullptr;
};

}  // namespace host
