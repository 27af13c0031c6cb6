// The host's monotonic clock, behind the emulated PC's clock interface. A sleep is a safe point:
// a signal that cuts it short is acted on at once, then the sleep goes on.
#pragma once

#include <cstdint>

#include "pc/clock.h"
#include "pc/safe_points.h"

namespace host {

class RealClock final : public pc::Clock {
 public:
  explicit RealClock(pc::SafePoints& signals) : signals_(signals) {}

  int64_t NowNanos() const override;
  void SleepNanos(int64_t nanos) override;

 private:
  pc::SafePoints& signals_;
};

}  // namespace host
