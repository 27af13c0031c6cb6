// Keys from a script instead of a keyboard, one at each wait, for runs of the program with no
// one at the keys. A program that waits once more after the script has run out ends with
// KeysRanOut, so such a run can never hang.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <utility>

#include "pc/key_source.h"

namespace pc {

struct KeysRanOut : std::runtime_error {
  KeysRanOut() : std::runtime_error("the program waited for a key after its script ran out") {}
};

class ScriptedKeys final : public KeySource {
 public:
  void Add(uint16_t key, int times = 1) {
    for (int i = 0; i < times; ++i) script_.push_back(key);
  }
  // Runs at every wait, before the next key is given: the frame the program waits on is the
  // one last presented.
  void OnEachWait(std::function<void()> watcher) { watcher_ = std::move(watcher); }

  void PollKeys(KeyboardBuffer&) override {}
  void WaitForKeys(KeyboardBuffer& buffer) override {
    if (watcher_) watcher_();
    if (script_.empty()) throw KeysRanOut();
    buffer.Push(script_.front());
    script_.pop_front();
  }

 private:
  std::deque<uint16_t> script_;
  std::function<void()> watcher_;
};

}  // namespace pc
