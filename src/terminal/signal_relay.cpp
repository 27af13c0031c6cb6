#include "terminal/signal_relay.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>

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
  // What each signal did before Install: a crash hands its signal on to it.
  std::array<struct sigaction, NSIG> previous{};
};

HandlerShared shared;

// Large enough for the handler and for what a sanitizer's own handler does after it.
constexpr size_t kSignalStackBytes = 64 * 1024;

enum class SignalKind { kLeave, kStop, kResume, kResize, kCrash, kUntouched };

SignalKind KindOf(int signal_number) {
  switch (signal_number) {
    case SIGTSTP:
      return SignalKind::kStop;
    case SIGCONT:
      return SignalKind::kResume;
    case SIGWINCH:
      return SignalKind::kResize;
    case SIGSEGV:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
    case SIGABRT:
    case SIGTRAP:
    case SIGSYS:
      return SignalKind::kCrash;
    // Not to be caught, stopping the process only when it reads or writes the terminal from
    // the background, or ignored by default.
    case SIGKILL:
    case SIGSTOP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGCHLD:
    case SIGURG:
      return SignalKind::kUntouched;
    default:
      // Every other signal ends the process by default, the real-time ones included.
      return SignalKind::kLeave;
  }
}

void NoteSignal(int signal_number) {
  const int saved_errno = errno;
  switch (KindOf(signal_number)) {
    case SignalKind::kStop:
      shared.stop = 1;
      break;
    case SignalKind::kResume:
      shared.resume = 1;
      break;
    case SignalKind::kResize:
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

void RestoreAndPassOn(int signal_number) {
  if (shared.crash_bytes_ready) {
    [[maybe_unused]] const ssize_t ignored =
        write(STDOUT_FILENO, shared.crash_bytes.data(), shared.crash_length);
  }
  if (shared.tty >= 0) tcsetattr(shared.tty, TCSANOW, &shared.original);
  // The signal is blocked until the handler returns; raised now, it then takes its previous
  // action: the default kills, a sanitizer's handler reports first.
  sigaction(signal_number, &shared.previous[signal_number], nullptr);
  raise(signal_number);
}

bool Handle(int signal_number, void (*handler)(int), int flags, bool keep_ignored) {
  struct sigaction& previous = shared.previous[signal_number];
  if (sigaction(signal_number, nullptr, &previous) != 0) return false;  // reserved by the C library
  if (keep_ignored && previous.sa_handler == SIG_IGN) return false;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  return sigaction(signal_number, &action, nullptr) == 0;
}

// The C library keeps the kernel's first real-time signals (32 and 33) for its threads and
// refuses sigaction and raise on them, yet sent from outside the first ends a process by its
// default action like any other. So where one is still at its default action (all of the
// kernel's record zero), the kernel is asked directly to give it the very action the library set
// for a signal of ours, restorer and flags included, whatever their layout on this architecture.
// One the library has taken for itself (33 once a thread exists, its handler ignoring signals
// from other processes) is left to it.
struct KernelAction {
  // Larger than the kernel's record of a signal's action on every architecture.
  alignas(16) std::array<unsigned char, 128> bytes{};

  bool AtDefault() const {
    return std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; });
  }
};

bool KernelSigaction(int signal_number, const KernelAction* action, KernelAction* previous) {
  const auto sigset_bytes = static_cast<size_t>(SIGRTMAX + 1) / 8;
  return syscall(SYS_rt_sigaction, signal_number,
                 action != nullptr ? action->bytes.data() : nullptr,
                 previous != nullptr ? previous->bytes.data() : nullptr, sigset_bytes) == 0;
}

bool ReservedByTheLibrary(int signal_number) {
  struct sigaction action {};
  return signal_number >= 32 && signal_number < SIGRTMIN &&
         sigaction(signal_number, nullptr, &action) != 0 && errno == EINVAL;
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
  Release();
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
  signal_stack_.reset(new (std::nothrow) char[kSignalStackBytes]);
  if (!signal_stack_) return false;
  stack_t ours{};
  ours.ss_sp = signal_stack_.get();
  ours.ss_size = kSignalStackBytes;
  if (sigaltstack(&ours, &previous_stack_) != 0) return false;
  shared.original = original;
  shared.tty = tty;
  shared.wake_write = wake_write_;
  installed_ = true;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    switch (KindOf(signal_number)) {
      case SignalKind::kLeave:
      case SignalKind::kStop:
        handled_[signal_number] = Handle(signal_number, NoteSignal, SA_RESTART, true);
        break;
      case SignalKind::kResume:
      case SignalKind::kResize:
        handled_[signal_number] = Handle(signal_number, NoteSignal, SA_RESTART, false);
        break;
      case SignalKind::kCrash:
        handled_[signal_number] =
            Handle(signal_number, RestoreAndPassOn, SA_RESETHAND | SA_ONSTACK, false);
        break;
      case SignalKind::kUntouched:
        break;
    }
  }
  TakeReservedSignals();
  return true;
}

void SignalRelay::TakeReservedSignals() {
  KernelAction ours;
  // SIGWINCH is always ours, with the action every ending signal has.
  if (!handled_[SIGWINCH] || !KernelSigaction(SIGWINCH, nullptr, &ours)) return;
  for (int signal_number = 32; signal_number < SIGRTMIN; ++signal_number) {
    if (!ReservedByTheLibrary(signal_number)) continue;
    KernelAction before;
    if (!KernelSigaction(signal_number, nullptr, &before) || !before.AtDefault()) continue;
    if (KernelSigaction(signal_number, &ours, nullptr)) reserved_taken_[signal_number] = true;
  }
}

void SignalRelay::Release() {
  if (!installed_) return;
  installed_ = false;
  SetCrashRestoreBytes({});
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (handled_[signal_number]) sigaction(signal_number, &shared.previous[signal_number], nullptr);
    handled_[signal_number] = false;
    if (reserved_taken_[signal_number]) {
      const KernelAction by_default;  // as it was: only a signal at its default is taken
      KernelSigaction(signal_number, &by_default, nullptr);
    }
    reserved_taken_[signal_number] = false;
  }
  sigaltstack(&previous_stack_, nullptr);
  const int pending = kept_ != 0 ? kept_ : shared.leave;
  shared.leave = 0;
  kept_ = 0;
  if (pending == 0) return;
  if (shared.previous[pending].sa_handler == SIG_DFL) DieBy(pending);
  raise(pending);
}

NotedSignals SignalRelay::Take() {
  // The pipe is drained before the flags are read, so a signal that comes in between leaves
  // its byte behind and wakes the next wait rather than being lost.
  std::array<char, 64> drain{};
  while (read(wake_read_, drain.data(), drain.size()) > 0) {
  }
  NotedSignals noted;
  noted.leave = kept_;
  if (shared.leave != 0) {
    if (noted.leave == 0) noted.leave = shared.leave;
    shared.leave = 0;
  }
  noted.stop = TakeFlag(shared.stop);
  noted.resume = TakeFlag(shared.resume);
  noted.resize = TakeFlag(shared.resize);
  return noted;
}

void SignalRelay::KeepForLater(int signal_number) {
  if (kept_ == 0) kept_ = signal_number;
}

void SignalRelay::SetCrashRestoreBytes(std::string_view bytes) {
  shared.crash_bytes_ready = 0;
  shared.crash_length = std::min(bytes.size(), shared.crash_bytes.size());
  if (shared.crash_length > 0)
    std::memcpy(shared.crash_bytes.data(), bytes.data(), shared.crash_length);
  shared.crash_bytes_ready = shared.crash_length > 0 ? 1 : 0;
}

void SignalRelay::DieBy(int signal_number) {
  rlimit core{};
  getrlimit(RLIMIT_CORE, &core);
  core.rlim_cur = 0;
  setrlimit(RLIMIT_CORE, &core);
  signal(signal_number, SIG_DFL);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal_number);
  sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  // The library refuses to raise a signal it keeps for itself (its mask never blocks one), and
  // its default action ends the whole process before kill returns.
  if (raise(signal_number) != 0) kill(getpid(), signal_number);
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
