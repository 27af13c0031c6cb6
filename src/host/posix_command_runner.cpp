// Children are started with fork and exec. A close-on-exec pipe carries errno back from a child
// whose exec failed, so a missing interpreter is told apart from a command that fails. While a
// child runs, the program waits in one poll(2) on the child's output, the child itself (a pidfd
// where the kernel has them, else a short tick) and the signal relay's wake-up descriptor.
#include "host/posix_command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <optional>

#include "pc/run_time_error.h"

namespace host {

using pc::CommandInterruption;
using pc::CommandOutput;
using pc::CursorState;
using pc::RunTimeError;
using pc::SafePoints;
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

// Both ends close on exec, so the child keeps only what it deliberately duplicates. They are made
// with the flag already set, so no fork on another thread can catch them without it.
void OpenPipe(Pipe& pipe, std::string_view interpreter) {
  std::array<int, 2> fds{};
  if (::pipe2(fds.data(), O_CLOEXEC) != 0)
    throw RunTimeError(StartFailureError(errno), interpreter);
  pipe.read_end.Reset(fds[0]);
  pipe.write_end.Reset(fds[1]);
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

// A command line runs in a session of its own: no controlling terminal, so it can neither open
// /dev/tty nor be reached by the terminal's Ctrl-C, Ctrl-Z or hang-up. An interactive
// interpreter stays in the program's session, since it is given the terminal.
enum class ChildSession { kOwn, kProgram };

[[noreturn]] void RunChild(char* const argv[], int output_fd, ChildSession session, int error_fd) {
  ResetSignalsInChild();
  if (session == ChildSession::kOwn) ::setsid();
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
pid_t StartChild(char* const argv[], int output_fd, ChildSession session,
                 std::string_view described) {
  Pipe failure;
  OpenPipe(failure, described);
  sigset_t all_signals;
  sigset_t parent_mask;
  sigfillset(&all_signals);
  ::sigprocmask(SIG_SETMASK, &all_signals, &parent_mask);
  const pid_t child = ::fork();
  if (child == 0) RunChild(argv, output_fd, session, failure.write_end.Get());
  const int fork_error = errno;
  ::sigprocmask(SIG_SETMASK, &parent_mask, nullptr);
  if (child < 0) throw RunTimeError(StartFailureError(fork_error), described);
  failure.write_end.Close();
  if (const int error_number = ReadStartFailure(failure.read_end.Get()); error_number != 0) {
    WaitFor(child);
    throw RunTimeError(StartFailureError(error_number), described);
  }
  return child;
}

int64_t NowMillis() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

// Readable once the process has ended; -1 where the kernel has no process descriptors, and the
// wait then looks again at a short tick.
int OpenProcessDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// The wait looks again at this tick: at a child without a process descriptor, and at what the
// program's safe point has to do while no key wait runs (the terminal's answers to the frames
// the command's output drew).
constexpr int kTickMillis = 50;

// One child, from its start until it has ended and what it wrote has been read: its output
// shown as it arrives, the program's signals acted on meanwhile, and on request SIGTERM to its
// process group, then SIGKILL once the delay has run out. Once the interpreter of a command
// asked to end has gone, whatever it left in its group goes too, at once: it had its SIGTERM
// with the interpreter, and nothing else would ever wait for it.
class ChildWatch {
 public:
  ChildWatch(pid_t child, ChildSession session, SafePoints& signals)
      : child_(child), session_(session), signals_(signals) {
    process_.Reset(OpenProcessDescriptor(child));
  }
  ChildWatch(const ChildWatch&) = delete;
  ChildWatch& operator=(const ChildWatch&) = delete;

  void Run(int output_fd, CommandOutput* output) {
    output_fd_ = output_fd;
    output_ = output;
    for (;;) {
      if (!exited_) exited_ = Reaped();
      if (exited_) {
        // What the interpreter wrote before it ended is in the pipe by now; a child it left
        // behind may hold the pipe open for ever, so nothing after that is waited for.
        CopyAvailableOutput();
        if (kill_at_ && !killed_) Signal(SIGKILL);
        return;
      }
      if (kill_at_ && !killed_ && NowMillis() >= *kill_at_) {
        Signal(SIGKILL);
        killed_ = true;
      }
      Wait();
    }
  }

 private:
  bool Reaped() {
    int status = 0;
    return ::waitpid(child_, &status, WNOHANG) == child_;
  }

  // A command line leads a group of its own; an interactive interpreter has one only when it
  // does job control itself.
  bool OwnGroup() const {
    return session_ == ChildSession::kOwn || (!exited_ && ::getpgid(child_) == child_);
  }

  void Signal(int signal_number) {
    if (OwnGroup()) ::kill(-child_, signal_number);
    if (!exited_) ::kill(child_, signal_number);
  }

  void AskToEnd() {
    if (kill_at_) return;
    Signal(SIGTERM);
    kill_at_ = NowMillis() + kCommandKillDelayMillis;
  }

  int Timeout() const {
    if (!kill_at_ || killed_) return kTickMillis;
    const auto left = static_cast<int>(std::max<int64_t>(*kill_at_ - NowMillis(), 0));
    return std::min(left, kTickMillis);
  }

  void Wait() {
    const bool reading = output_ != nullptr && output_fd_ >= 0;
    std::array<pollfd, 3> waits = {pollfd{reading ? output_fd_ : -1, POLLIN, 0},
                                   pollfd{signals_.WakeFd(), POLLIN, 0},
                                   pollfd{process_.Get(), POLLIN, 0}};
    if (::poll(waits.data(), waits.size(), Timeout()) < 0) return;  // EINTR: a signal is noted
    if (waits[0].revents != 0) CopyAvailableOutput();
    if (signals_.ReachSafePointDuringCommand() != CommandInterruption::kNone) AskToEnd();
  }

  void CopyAvailableOutput() {
    if (output_ == nullptr || output_fd_ < 0) return;
    std::array<char, 4096> buffer{};
    for (;;) {
      const ssize_t got = ::read(output_fd_, buffer.data(), buffer.size());
      if (got > 0) {
        output_->Write(std::string_view(buffer.data(), static_cast<size_t>(got)));
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got == 0) output_fd_ = -1;  // every writer has closed it
      return;
    }
  }

  pid_t child_;
  ChildSession session_;
  SafePoints& signals_;
  FileDescriptor process_;
  int output_fd_ = -1;
  CommandOutput* output_ = nullptr;
  bool exited_ = false;
  std::optional<int64_t> kill_at_;
  bool killed_ = false;
};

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

std::string_view InterpreterVariable(const char* comspec, const char* shell) {
  if (comspec != nullptr && *comspec != '\0') return "COMSPEC";
  if (shell != nullptr && *shell != '\0') return "SHELL";
  return {};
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

std::string PosixCommandRunner::Described() const {
  return variable_.empty() ? interpreter_ : interpreter_ + " (" + variable_ + ")";
}

void PosixCommandRunner::RunCommand(std::string_view command_line, CommandOutput& output) {
  std::string line(command_line);
  char command_switch[] = "-c";
  std::array<char*, 4> argv{interpreter_.data(), command_switch, line.data(), nullptr};
  Pipe output_pipe;
  OpenPipe(output_pipe, Described());
  const pid_t child =
      StartChild(argv.data(), output_pipe.write_end.Get(), ChildSession::kOwn, Described());
  // Only the child may hold the write end, or the end of its output would never be seen.
  output_pipe.write_end.Close();
  ::fcntl(output_pipe.read_end.Get(), F_SETFL, O_NONBLOCK);
  ChildWatch(child, ChildSession::kOwn, signals_).Run(output_pipe.read_end.Get(), &output);
}

void PosixCommandRunner::RunInteractive() {
  const CursorState cursor = video_ != nullptr ? video_->Cursor() : CursorState{};
  terminal_.ReleaseTerminal(cursor.row + 1, cursor.column + 1);
  const TerminalTakenBackOnReturn taken_back(terminal_);
  const SignalsIgnoredWhileWaiting ignored;
  std::array<char*, 2> argv{interpreter_.data(), nullptr};
  const pid_t child = StartChild(argv.data(), -1, ChildSession::kProgram, Described());
  ChildWatch(child, ChildSession::kProgram, signals_).Run(-1, nullptr);
  TakeBackForeground();
}

}  // namespace host
