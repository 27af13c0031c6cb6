// The type-ahead: input that has arrived from the terminal or the page and that the program has
// not taken yet. Each platform reads its input whenever it can, so that the kernel's queue never
// fills and the interrupt character and a hang-up always get through at once; what no longer fits
// here is dropped, as a PC's full keyboard buffer drops a key, with one beep for the whole
// overflow. Both platforms keep it by this one rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "pc/key_source.h"

namespace pc {

// One beep for each overflow of the type-ahead, not one for each key it drops. A paste arrives in
// pieces and the program may take every kept key between two of them, so a key dropped within a
// second of the last dropped one belongs to the same overflow.
class OverflowBell {
 public:
  static constexpr int64_t kSameOverflowNanos = 1'000'000'000;

  // `dropped` keys were dropped at `now` (nanoseconds on a monotonic clock); true: beep.
  bool Rings(size_t dropped, int64_t now) {
    if (dropped == 0) return false;
    const bool new_overflow = !last_drop_ || now - *last_drop_ > kSameOverflowNanos;
    last_drop_ = now;
    return new_overflow;
  }

 private:
  std::optional<int64_t> last_drop_;
};

class TypeAhead {
 public:
  // More than any typing ahead the program is meant to take whole, yet few enough that the keys
  // kept from a large paste are worked through within about a second, even at the pace of the
  // main menu's highlight (some 4.5 ms a key, drawn at the display's retrace).
  static constexpr size_t kCapacity = 256;

  bool Empty() const { return count_ == 0; }
  size_t Count() const { return count_; }
  // False: the queue was full and the input is dropped.
  bool Push(InputEvent input) {
    if (count_ == kCapacity) {
      ++dropped_;
      return false;
    }
    slots_[(head_ + count_) % kCapacity] = input;
    ++count_;
    return true;
  }
  bool Push(uint16_t key) { return Push(InputEvent::Key(key)); }
  InputEvent Pop() {
    const InputEvent input = slots_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return input;
  }
  // Hands the BIOS buffer as much as it has room for, oldest first.
  void MoveInto(KeyboardBuffer& buffer) {
    while (!Empty() && !buffer.Full()) buffer.Push(Pop());
  }
  // How many were dropped since the last call.
  size_t TakeDropped() {
    const size_t dropped = dropped_;
    dropped_ = 0;
    return dropped;
  }
  // Whether what was dropped since the last call, at `now`, begins an overflow: one beep.
  bool TakeOverflowBeep(int64_t now) { return bell_.Rings(TakeDropped(), now); }

 private:
  std::array<InputEvent, kCapacity> slots_{};
  size_t head_ = 0;
  size_t count_ = 0;
  size_t dropped_ = 0;
  OverflowBell bell_;
};

}  // namespace pc
