#include "host/real_clock.h"

#include <cerrno>
#include <ctime>

namespace host {

int64_t RealClock::NowNanos() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void RealClock::SleepNanos(int64_t nanos) {
  if (nanos <= 0) return;
  timespec wanted{static_cast<time_t>(nanos / 1'000'000'000),
                  static_cast<long>(nanos % 1'000'000'000)};
  // A signal cuts the sleep short; finish it, since pacing and the start-up pause rely on it.
  while (nanosleep(&wanted, &wanted) != 0 && errno == EINTR) {
  }
}

}  // namespace host
