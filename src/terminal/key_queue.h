// The type-ahead: keys read from the terminal that the program has not taken yet. The terminal
// is read whenever it has input, so that the kernel's queue never fills and the interrupt
// character and a hang-up always get through at once; what no longer fits here is dropped, as a
// PC's full keyboard buffer drops a key, with one beep for the whole overflow.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace terminal {

class KeyQueue {
 public:
  // More than any burst of typing or a paste the program is meant to take whole (as many keys
  // as the kernel's own queue of 4 KiB held of three-byte cursor keys), little memory.
  static constexpr size_t kCapacity = 1024;

  bool Empty() const { return count_ == 0; }
  size_t Count() const { return count_; }
  // False: the queue was full and the key is dropped.
  bool Push(uint16_t key) {
    if (count_ == kCapacity) {
      if (!overflowing_) beep_owed_ = true;
      overflowing_ = true;
      return false;
    }
    slots_[(head_ + count_) % kCapacity] = key;
    ++count_;
    return true;
  }
  uint16_t Pop() {
    const uint16_t key = slots_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    // The program has caught up: the next overflow is a new one.
    if (count_ == 0) overflowing_ = false;
    return key;
  }
  void Clear() {
    head_ = count_ = 0;
    overflowing_ = false;
  }
  // True once for each overflow: from the first key dropped until the program has taken every
  // key that was kept, however many are dropped meanwhile.
  bool TakeOverflowBeep() {
    const bool owed = beep_owed_;
    beep_owed_ = false;
    return owed;
  }

 private:
  std::array<uint16_t, kCapacity> slots_{};
  size_t head_ = 0;
  size_t count_ = 0;
  bool overflowing_ = false;
  bool beep_owed_ = false;
};

}  // namespace terminal
