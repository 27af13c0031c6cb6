// Children are started with fork and exec. A close-on-exec pipe carries errno back from a child
// whose exec failed, so a missing interpreter is told apart from a command that fails.
#include "host/posix_command_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "pc/run_time_error.h"

namespace host {

using pc::CommandOutput;
using pc::CursorState;
using pc::RunTimeError;
using pc::TerminalHandover;
namespace {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }

  int Get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  FileDescriptor read_end;
  FileDescriptor write_end;
};

// Both ends close on exec, so the child keeps only what it deliberately duplicates. There is
// one thread, so no other fork can slip in before the flags are set.
void OpenPipe(Pipe& pipe) {
  std::array<int, 2> fds{};
  if (::pipe(fds.data()) != 0) throw RunTimeError(StartFailureError(errno));
  pipe.read_end.Reset(fds[0]);
  pipe.write_end.Reset(fds[1]);
  ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
}

// From here until exec only async-signal-safe calls are made.
void ResetSignalsInChild() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    ::sigaction(signal_number, &default_action, nullptr);  // fails harmlessly for KILL and STOP
  }
  sigset_t unblocked;
  sigemptyset(&unblocked);
  ::sigprocmask(SIG_SETMASK, &unblocked, nullptr);
}

bool RedirectOutputInChild(int output_fd) {
  const int null_input = ::open("/dev/null", O_RDONLY);
  if (null_input < 0) return false;
  if (::dup2(null_input, STDIN_FILENO) < 0) return false;
  if (null_input != STDIN_FILENO) ::close(null_input);
  if (::dup2(output_fd, STDOUT_FILENO) < 0 || ::dup2(output_fd, STDERR_FILENO) < 0) return false;
  // dup2 onto itself keeps close-on-exec; clear it explicitly on the standard streams.
  ::fcntl(STDOUT_FILENO, F_SETFD, 0);
  ::fcntl(STDERR_FILENO, F_SETFD, 0);
  return true;
}

[[noreturn]] void RunChild(char* const argv[], int output_fd, int error_fd) {
  ResetSignalsInChild();
  if (output_fd < 0 || RedirectOutputInChild(output_fd)) ::execvp(argv[0], argv);
  const int error_number = errno;
  [[maybe_unused]] const ssize_t written = ::write(error_fd, &error_number, sizeof error_number);
  ::_exit(127);
}

void WaitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

// errno of a failed exec, or 0 once the exec succeeded and closed the pipe.
int ReadStartFailure(int error_fd) {
  int error_number = 0;
  ssize_t got = 0;
  do got = ::read(error_fd, &error_number, sizeof error_number);
  while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof error_number) ? error_number : 0;
}

// Starts the interpreter; `output_fd` below 0 leaves it the program's own terminal. Signals are
// blocked across fork so that no handler of the program runs in the child before exec.
pid_t StartChild(char* const argv[], int output_fd) {
  Pipe failure;
  OpenPipe(failure);
  sigset_t all_signals;
  sigset_t parent_mask;
  sigfillset(&all_signals);
  ::sigprocmask(SIG_SETMASK, &all_signals, &parent_mask);
  const pid_t child = ::fork();
  if (child == 0) RunChild(argv, output_fd, failure.write_end.Get());
  const int fork_error = errno;
  ::sigprocmask(SIG_SETMASK, &parent_mask, nullptr);
  if (child < 0) throw RunTimeError(StartFailureError(fork_error));
  failure.write_end.Close();
  if (const int error_number = ReadStartFailure(failure.read_end.Get()); error_number != 0) {
    WaitFor(child);
    throw RunTimeError(StartFailureError(error_number));
  }
  return child;
}

void CopyOutput(int read_fd, CommandOutput& output) {
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t got = ::read(read_fd, buffer.data(), buffer.size());
    if (got > 0) {
      output.Write(std::string_view(buffer.data(), static_cast<size_t>(got)));
    } else if (got == 0 || errno != EINTR) {
      return;
    }
  }
}

// While the interactive interpreter has the terminal, the keys that raise these signals are
// its own; the program waits and must neither stop nor end meanwhile.
class SignalsIgnoredWhileWaiting {
 public:
  SignalsIgnoredWhileWaiting() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &ignore, &saved_[i]);
  }
  SignalsIgnoredWhileWaiting(const SignalsIgnoredWhileWaiting&) = delete;
  SignalsIgnoredWhileWaiting& operator=(const SignalsIgnoredWhileWaiting&) = delete;
  ~SignalsIgnoredWhileWaiting() {
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
  }

 private:
  // SIGTTOU too: taking the terminal's foreground back must not stop the program.
  static constexpr std::array<int, 4> kSignals{SIGINT, SIGQUIT, SIGTSTP, SIGTTOU};
  std::array<struct sigaction, kSignals.size()> saved_{};
};

class TerminalTakenBackOnReturn {
 public:
  explicit TerminalTakenBackOnReturn(TerminalHandover& terminal) : terminal_(terminal) {}
  TerminalTakenBackOnReturn(const TerminalTakenBackOnReturn&) = delete;
  TerminalTakenBackOnReturn& operator=(const TerminalTakenBackOnReturn&) = delete;
  ~TerminalTakenBackOnReturn() { terminal_.ReclaimTerminal(); }

 private:
  TerminalHandover& terminal_;
};

// A job-control shell may move the terminal to its own process group and, if it ends
// abnormally, leave it there; the program would then be stopped at its next terminal write.
void TakeBackForeground() {
  if (!::isatty(STDIN_FILENO)) return;
  const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
  if (foreground >= 0 && foreground != ::getpgrp()) ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
}

}  // namespace

std::string ChooseInterpreter(const char* comspec, const char* shell) {
  if (comspec != nullptr && *comspec != '\0') return comspec;
  if (shell != nullptr && *shell != '\0') return shell;
  return std::string(kFallbackInterpreter);
}

int16_t StartFailureError(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
      return pc::kFileNotFound;
    case EACCES:
    case EPERM:
      return pc::kPermissionDenied;
    case ENOMEM:
      return pc::kOutOfMemory;
    default:
      return pc::kIllegalFunctionCall;
  }
}

void PosixCommandRunner::RunCommand(std::string_view command_line, CommandOutput& output) {
  std::string line(command_line);
  char command_switch[] = "-c";
  std::array<char*, 4> argv{interpreter_.data(), command_switch, line.data(), nullptr};
  Pipe output_pipe;
  OpenPipe(output_pipe);
  const pid_t child = StartChild(argv.data(), output_pipe.write_end.Get());
  // Only the child may hold the write end, or the end of its output would never be seen.
  output_pipe.write_end.Close();
  CopyOutput(output_pipe.read_end.Get(), output);
  WaitFor(child);
}

void PosixCommandRunner::RunInteractive() {
  const CursorState cursor = video_ != nullptr ? video_->Cursor() : CursorState{};
  terminal_.ReleaseTerminal(cursor.row + 1, cursor.column + 1);
  const TerminalTakenBackOnReturn taken_back(terminal_);
  const SignalsIgnoredWhileWaiting ignored;
  std::array<char*, 2> argv{interpreter_.data(), nullptr};
  WaitFor(StartChild(argv.data(), -1));
  TakeBackForeground();
}

}  // namespace host
