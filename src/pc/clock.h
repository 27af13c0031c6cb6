// Time for the emulated PC: the real monotonic clock in the program (the host's), or one whose
// sleeps take no real time, so that pacing and pauses run, and can be checked, without waiting.
#pragma once

#include <cstdint>

namespace pc {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowNanos() const = 0;
  virtual void SleepNanos(int64_t nanos) = 0;
};

// Sleeping advances this clock's time at once.
class InstantClock final : public Clock {
 public:
  int64_t NowNanos() const override { return now_; }
  void SleepNanos(int64_t nanos) override {
    if (nanos > 0) {
      now_ += nanos;
      slept_ += nanos;
    }
  }
  void Advance(int64_t nanos) { now_ += nanos; }
  int64_t TotalSlept() const { return slept_; }

 private:
  int64_t now_ = 1'000'000'000;
  int64_t slept_ = 0;
};

}  // namespace pc
