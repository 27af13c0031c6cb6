// The command interpreter on a POSIX system: a child process of the interpreter that COMSPEC,
// SHELL or /bin/sh names, with its output read through one pipe as it arrives, or handed the
// real terminal for an interactive session; failures to start it are run-time errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "pc/command_runner.h"
#include "pc/video_adapter.h"

namespace host {

inline constexpr std::string_view kFallbackInterpreter = "/bin/sh";

// COMSPEC where it is set and not empty, else SHELL likewise, else /bin/sh. Either may be null.
std::string ChooseInterpreter(const char* comspec, const char* shell);

// The run-time error for an interpreter that cannot be started: a missing file 53, permission
// denied 70, not enough memory 7, anything else 5.
int16_t StartFailureError(int error_number);

class PosixCommandRunner final : public pc::CommandRunner {
 public:
  PosixCommandRunner(std::string interpreter, pc::TerminalHandover& terminal)
      : interpreter_(std::move(interpreter)), terminal_(terminal) {}

  // The adapter whose cursor marks where the terminal cursor goes for an interactive session;
  // the adapter is created after the runner, so it is attached once it exists.
  void FollowCursorOf(const pc::VideoAdapter& video) { video_ = &video; }

  const std::string& Interpreter() const { return interpreter_; }

  void RunCommand(std::string_view command_line, pc::CommandOutput& output) override;
  void RunInteractive() override;

 private:
  std::string interpreter_;
  pc::TerminalHandover& terminal_;
  const pc::VideoAdapter* video_ = nullptr;
};

}  // namespace host
