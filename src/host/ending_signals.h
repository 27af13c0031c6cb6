// The signals that end a tool (the interrupt and quit keys, a request to terminate, the
// terminal's hang-up), taken as events by a tool that runs until it is stopped, so that it can
// clean up first and then end as the signal would have ended it.
#pragma once

#include <signal.h>

#include <array>
#include <chrono>
#include <optional>

namespace host {

inline constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Holds the ending signals for its lifetime in the thread that makes it and in every thread
// started meanwhile, so they wait for Wait. One the process ignores (as a shell makes SIGINT
// for a command it starts in the background) stays ignored.
class EndingSignalWait {
 public:
  EndingSignalWait();
  ~EndingSignalWait();
  EndingSignalWait(const EndingSignalWait&) = delete;
  EndingSignalWait& operator=(const EndingSignalWait&) = delete;

  // The signal that came within `at_most`, if one did.
  std::optional<int> Wait(std::chrono::milliseconds at_most) const;

 private:
  sigset_t waited_{};
  sigset_t before_{};
};

// Ends the process as `signal` ends it when nothing handles it (SIGQUIT without a core), so
// whoever started the tool sees what ended it.
[[noreturn]] void EndAsBy(int signal);

}  // namespace host
