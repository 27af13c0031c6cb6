// The command interpreter as the program sees it: run one command line and show what it
// writes, or hand the terminal to an interactive interpreter until the user leaves it.
#pragma once

#include <string_view>

namespace pc {

// Receives what a command writes (standard output and error) as it arrives.
class CommandOutput {
 public:
  virtual ~CommandOutput() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// Hands the real terminal to an interactive child and takes it back; the terminal backend
// implements it.
class TerminalHandover {
 public:
  virtual ~TerminalHandover() = default;
  // Leaves the program's modes with the terminal cursor where the console cursor is.
  virtual void ReleaseTerminal(int row, int column) = 0;
  // Takes the terminal back and repaints all of it.
  virtual void ReclaimTerminal() = 0;
};

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs the interpreter with its command-line switch and `command_line`, waits for it to end.
  // A failing command is no error; an interpreter that cannot be started is a RunTimeError.
  virtual void RunCommand(std::string_view command_line, CommandOutput& output) = 0;
  // Runs the interpreter with no arguments on the real terminal and waits until it ends.
  virtual void RunInteractive() = 0;
};

}  // namespace pc
