/*
 * Sleeps in rounds towards an end time fixed once on the host's clock, so handling input doesn't
 * lengthen the pause: each round polls the terminal's two descriptors until that end or the
 * acknowledgement deadline, whichever is earlier, then handles what arrived.
 */
#include "terminal/terminal_clock.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace terminal {

timespec AsTimespec(int64_t nanos) {
  // A deadline already past makes the difference negative, which ppoll would refuse; zero makes it
  // return at once.
  nanos = std::max<int64_t>(nanos, 0);
  return {static_cast<time_t>(nanos / 1'000'000'000), static_cast<long>(nanos % 1'000'000'000)};
}

void TerminalClock::SleepNanos(int64_t nanos) {
  if (nanos <= 0) return;
  const int64_t until = host_.NowNanos() + nanos;
  for (int64_t now = host_.NowNanos(); now < until; now = host_.NowNanos()) {
    // A kept picture whose answer never came goes out on time, even in a long pause.
    const int64_t wake = std::min(until, terminal_.AcknowledgementDeadline().value_or(until));
    std::array<pollfd, 2> waits = {pollfd{terminal_.WakeFd(), POLLIN, 0},
                                   pollfd{terminal_.InputFd(), POLLIN, 0}};
    const timespec timeout = AsTimespec(wake - now);
    const int ready = ppoll(waits.data(), waits.size(), &timeout, nullptr);
    if (ready < 0 && errno != EINTR) {
      // Polling failed for good, so the remainder is slept without reading.
      host_.SleepNanos(until - host_.NowNanos());
      return;
    }
    if (ready > 0 && waits[1].revents != 0) keys_.ReadArrived();
    if (ready > 0 && waits[0].revents != 0) terminal_.ServiceSignals();
    terminal_.CheckAcknowledgement();
  }
}

}  // namespace terminal
