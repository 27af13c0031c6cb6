// Safe points for tests of the host's waits and reads: counts the safe points reached and lets
// a test note an interruption for a running command, waking the command's wait as a signal
// would.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <stdexcept>

#include "pc/safe_points.h"

namespace testing_support {

class TestSafePoints final : public pc::SafePoints {
 public:
  TestSafePoints() {
    if (::pipe2(wake_.data(), O_CLOEXEC | O_NONBLOCK) != 0)
      throw std::runtime_error("cannot make the wake-up pipe");
  }
  TestSafePoints(const TestSafePoints&) = delete;
  TestSafePoints& operator=(const TestSafePoints&) = delete;
  ~TestSafePoints() override {
    ::close(wake_[0]);
    ::close(wake_[1]);
  }

  // As a signal noted now: the next wait wakes, and the command is told `interruption`.
  void Note(pc::CommandInterruption interruption) {
    noted_ = interruption;
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(wake_[1], &byte, 1);
  }

  void ReachSafePoint() override {
    ++reached_;
    if (at_safe_point) at_safe_point();
  }
  int WakeFd() const override { return wake_[0]; }
  pc::CommandInterruption ReachSafePointDuringCommand() override {
    std::array<char, 64> drain{};
    while (::read(wake_[0], drain.data(), drain.size()) > 0) {
    }
    ++reached_during_command_;
    const pc::CommandInterruption noted = noted_;
    noted_ = pc::CommandInterruption::kNone;
    return noted;
  }

  int Reached() const { return reached_; }
  int ReachedDuringCommand() const { return reached_during_command_; }

  // Runs at every safe point outside commands.
  std::function<void()> at_safe_point;

 private:
  std::array<int, 2> wake_{};
  pc::CommandInterruption noted_ = pc::CommandInterruption::kNone;
  int reached_ = 0;
  int reached_during_command_ = 0;
};

}  // namespace testing_support
