/*
 * Blocks the ending signals so that they stay pending, takes them one at a time with a timed wait,
 * and can end the process by one of them. Blocking starts in the constructor, and the destructor
 * restores the earlier mask.
 */
#include "host/ending_signals.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace host {

EndingSignalWait::EndingSignalWait() {
  sigemptyset(&waited_);
  for (const int signal : kEndingSignals) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
    sigaddset(&waited_, signal);
  }
  pthread_sigmask(SIG_BLOCK, &waited_, &before_);
}

EndingSignalWait::~EndingSignalWait() {
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

std::optional<int> EndingSignalWait::Wait(std::chrono::milliseconds at_most) const {
  const auto deadline = std::chrono::steady_clock::now() + at_most;
  for (;;) {
    // Recomputed from the fixed deadline, so interruptions do not lengthen the wait.
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    const timespec timeout{static_cast<time_t>(left.count() / 1'000'000'000),
                           static_cast<long>(left.count() % 1'000'000'000)};
    const int got = sigtimedwait(&waited_, nullptr, &timeout);
    if (got > 0) return got;
    if (errno != EINTR) return std::nullopt;
  }
}

void EndAsBy(int signal) {
  if (signal == SIGQUIT) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  // Default action first, then unblocking, or an earlier handler could take the signal.
  sigaction(signal, &by_default, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  // Reached only if the signal did not end the process; SIGINT, 2, gives 130.
  _exit(128 + signal);
}

}  // namespace host
