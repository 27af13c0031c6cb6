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

namespace pc {

inline constexpr std::string_view kFallbackInterpreter = "/bin/sh";

// COMSPEC where it is set and not empty, else SHELL likewise, else /bin/sh. Either may be null.
std::string ChooseInterpreter(const char* comspec, const char* shell);

// The text in single quotes for the interpreter; a quote inside is written '\'' so that no
// file name can end the quoting and run commands of its own.
std::string ShellQuoted(std::string_view text);

// The print command line for a file: the standard lp command with the name quoted.
std::string PrintCommandLine(std::string_view file_name);

// The run-time error for an interpreter that cannot be started: a missing file 53, permission
// denied 70, not enough memory 7, anything else 5.
int16_t StartFailureError(int error_number);

class PosixCommandRunner final : public CommandRunner {
 public:
  PosixCommandRunner(std::string interpreter, TerminalHandover& terminal)
      : interpreter_(std::move(interpreter)), terminal_(terminal) {}

  // The adapter whose cursor marks where the terminal cursor goes for an interactive session;
  // the adapter is created after the runner, so it is attached once it exists.
  void FollowCursorOf(const VideoAdapter& video) { video_ = &video; }

  const std::string& Interpreter() const { return interpreter_; }

  void RunCommand(std::string_view command_line, CommandOutput& output) override;
  void RunInteractive() override;

 private:
  std::string interpreter_;
  TerminalHandover& terminal_;
  const VideoAdapter* video_ = nullptr;
};

}  // namespace pc
