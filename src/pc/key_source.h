// Where keystrokes come from: the terminal's key decoder in the program, a script in tests.
// Keys are BIOS key words: scan code in the high byte, character in the low byte (0 for an
// extended key).
#pragma once

#include <array>
#include <cstdint>

namespace pc {

inline constexpr uint16_t KeyWord(uint8_t scan_code, uint8_t character) {
  return static_cast<uint16_t>(scan_code << 8 | character);
}

// The BIOS type-ahead buffer: a ring of 16 words that holds 15 keys, as on the PC.
class KeyboardBuffer {
 public:
  static constexpr int kCapacity = 15;

  bool Empty() const { return head_ == tail_; }
  bool Full() const { return Next(tail_) == head_; }
  int Count() const { return (tail_ - head_ + kSlots) % kSlots; }
  // A key typed into a full buffer is lost, as the BIOS drops it.
  bool Push(uint16_t key) {
    if (Full()) return false;
    slots_[tail_] = key;
    tail_ = Next(tail_);
    return true;
  }
  uint16_t Peek() const { return slots_[head_]; }
  uint16_t Pop() {
    const uint16_t key = slots_[head_];
    if (!Empty()) head_ = Next(head_);
    return key;
  }

 private:
  static constexpr int kSlots = kCapacity + 1;
  static int Next(int index) { return (index + 1) % kSlots; }
  std::array<uint16_t, kSlots> slots_{};
  int head_ = 0;
  int tail_ = 0;
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Moves keys that have already arrived into the buffer; never blocks.
  virtual void PollKeys(KeyboardBuffer& buffer) = 0;
  // Blocks in one call until input or a signal arrives, then moves what arrived. It may return
  // with no key (a resize or a continued stop), and the caller simply asks again.
  virtual void WaitForKeys(KeyboardBuffer& buffer) = 0;
};

}  // namespace pc
