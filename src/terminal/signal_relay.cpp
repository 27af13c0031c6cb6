#include "terminal/signal_relay.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace terminal {
namespace {

// A signal handler can reach nothing but statics, so what the handlers share with the program
// lives here and nowhere else; everything in it is written before the handlers are installed
// or is a sig_atomic_t flag.
struct HandlerShared {
  volatile sig_atomic_t leave = 0;
  volatile sig_atomic_t stop = 0;
  volatile sig_atomic_t resume = 0;
  volatile sig_atomic_t resize = 0;
  int wake_write = -1;
  int tty = -1;
  termios original{};
  volatile sig_atomic_t crash_bytes_ready = 0;
  std::array<char, 256> crash_bytes{};
  size_t crash_length = 0;
};

HandlerShared shared;

constexpr std::array kLeaveSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

void NoteSignal(int signal_number) {
  const int saved_errno = errno;
  switch (signal_number) {
    case SIGTSTP:
      shared.stop = 1;
      break;
    case SIGCONT:
      shared.resume = 1;
      break;
    case SIGWINCH:
      shared.resize = 1;
      break;
    default:
      if (shared.leave == 0) shared.leave = signal_number;
      break;
  }
  if (shared.wake_write >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = write(shared.wake_write, &byte, 1);
  }
  errno = saved_errno;
}

void RestoreAndDie(int signal_number) {
  if (shared.crash_bytes_ready) {
    [[maybe_unused]] const ssize_t ignored =
        write(STDOUT_FILENO, shared.crash_bytes.data(), shared.crash_length);
  }
  if (shared.tty >= 0) tcsetattr(shared.tty, TCSANOW, &shared.original);
  // SA_RESETHAND has put the default action back; the raised signal kills on return.
  raise(signal_number);
}

void Handle(int signal_number, void (*handler)(int), int flags, bool keep_ignored) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  if (keep_ignored && current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

bool MakeNonBlockingAndPrivate(int fd) {
  return fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) == 0 &&
         fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

bool TakeFlag(volatile sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

}  // namespace

SignalRelay::~SignalRelay() {
  shared.wake_write = -1;
  if (wake_read_ >= 0) close(wake_read_);
  if (wake_write_ >= 0) close(wake_write_);
}

bool SignalRelay::Install(const termios& original, int tty) {
  std::array<int, 2> ends{};
  if (pipe(ends.data()) != 0) return false;
  wake_read_ = ends[0];
  wake_write_ = ends[1];
  if (!MakeNonBlockingAndPrivate(wake_read_) || !MakeNonBlockingAndPrivate(wake_write_))
    return false;
  shared.original = original;
  shared.tty = tty;
  shared.wake_write = wake_write_;
  for (const int signal_number : kLeaveSignals) Handle(signal_number, NoteSignal, SA_RESTART, true);
  Handle(SIGTSTP, NoteSignal, SA_RESTART, true);
  Handle(SIGCONT, NoteSignal, SA_RESTART, false);
  Handle(SIGWINCH, NoteSignal, SA_RESTART, false);
  for (const int signal_number : kCrashSignals)
    Handle(signal_number, RestoreAndDie, SA_RESETHAND, false);
  return true;
}

NotedSignals SignalRelay::Take() {
  // The pipe is drained before the flags are read, so a signal that comes in between leaves
  // its byte behind and wakes the next wait rather than being lost.
  std::array<char, 64> drain{};
  while (read(wake_read_, drain.data(), drain.size()) > 0) {
  }
  NotedSignals noted;
  if (shared.leave != 0) {
    noted.leave = shared.leave;
    shared.leave = 0;
  }
  noted.stop = TakeFlag(shared.stop);
  noted.resume = TakeFlag(shared.resume);
  noted.resize = TakeFlag(shared.resize);
  return noted;
}

void SignalRelay::SetCrashRestoreBytes(std::string_view bytes) {
  shared.crash_bytes_ready = 0;
  shared.crash_length = std::min(bytes.size(), shared.crash_bytes.size());
  if (shared.crash_length > 0)
    std::memcpy(shared.crash_bytes.data(), bytes.data(), shared.crash_length);
  shared.crash_bytes_ready = shared.crash_length > 0 ? 1 : 0;
}

void SignalRelay::DieBy(int signal_number) {
  signal(signal_number, SIG_DFL);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal_number);
  sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

void SignalRelay::StopProcess() {
  struct sigaction ours {};
  struct sigaction stop_by_default {};
  stop_by_default.sa_handler = SIG_DFL;
  sigemptyset(&stop_by_default.sa_mask);
  sigaction(SIGTSTP, &stop_by_default, &ours);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace terminal
