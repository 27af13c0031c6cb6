// Time for the emulated PC in the program: the host's clock, whose sleeps (the pacing of a
// growing window, pauses) go on reading the terminal. Answers to the frames' status requests are
// then seen as they arrive, so the next frame need not wait for a key wait to notice them;
// signals are acted on as at any other safe point.
#pragma once

#include <cstdint>
#include <ctime>

#include "pc/clock.h"
#include "terminal/terminal.h"
#include "terminal/terminal_keys.h"

namespace terminal {

timespec AsTimespec(int64_t nanos);

class TerminalClock final : public pc::Clock {
 public:
  TerminalClock(pc::Clock& host, Terminal& terminal, TerminalKeys& keys)
      : host_(host), terminal_(terminal), keys_(keys) {}

  int64_t NowNanos() const override { return host_.NowNanos(); }
  void SleepNanos(int64_t nanos) override;

 private:
  pc::Clock& host_;
  Terminal& terminal_;
  TerminalKeys& keys_;
};

}  // namespace terminal
