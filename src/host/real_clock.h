// The host's monotonic clock, behind the emulated PC's clock interface. Its sleep runs to its
// end; the terminal's clock, which the program sleeps on, acts on signals while it waits.
#pragma once

#include <cstdint>

#include "pc/clock.h"

namespace host {

class RealClock final : public pc::Clock {
 public:
  int64_t NowNanos() const override;
  void SleepNanos(int64_t nanos) override;
};

}  // namespace host
