// Where input comes from: the terminal's key decoder or the page's events in the program, a
// script in tests. Keys are BIOS key words: scan code in the high byte, character in the low byte
// (0 for an extended key). Beside them, a pointer (a mouse, a finger) reports what it did at
// which cell; what that means is for the part of the program that waits to decide.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

inline constexpr uint16_t KeyWord(uint8_t scan_code, uint8_t character) {
  return static_cast<uint16_t>(scan_code << 8 | character);
}

// A click or a tap; a wheel step (a swipe is one) towards the top or the bottom of what is shown.
enum class PointerAction : uint8_t { kPress, kWheelUp, kWheelDown };

// What a pointer did and at which cell: row 1 to 25, column 1 to 80.
struct PointerEvent {
  PointerAction action = PointerAction::kPress;
  uint8_t row = 1;
  uint8_t column = 1;

  bool operator==(const PointerEvent&) const = default;
};

// One thing typed or pointed, in the order they came: a key word, or a pointer event.
struct InputEvent {
  enum class Kind : uint8_t { kKey, kPointer };

  static constexpr InputEvent Key(uint16_t key) { return {Kind::kKey, key, {}}; }
  static constexpr InputEvent Pointer(PointerEvent pointer) { return {Kind::kPointer, 0, pointer}; }
  bool IsKey() const { return kind == Kind::kKey; }

  Kind kind = Kind::kKey;
  uint16_t key = 0;  // a key's word
  PointerEvent pointer;

  bool operator==(const InputEvent&) const = default;
};

// The BIOS type-ahead buffer: a ring of 16 slots that holds 15 keys, as on the PC. A pointer event
// takes a slot as a key does, so the program sees both in the order they came.
class KeyboardBuffer {
 public:
  static constexpr int kCapacity = 15;

  bool Empty() const { return head_ == tail_; }
  bool Full() const { return Next(tail_) == head_; }
  int Count() const { return (tail_ - head_ + kSlots) % kSlots; }
  // A key typed into a full buffer is lost, as the BIOS drops it.
  bool Push(InputEvent input) {
    if (Full()) return false;
    slots_[tail_] = input;
    tail_ = Next(tail_);
    return true;
  }
  bool Push(uint16_t key) { return Push(InputEvent::Key(key)); }
  const InputEvent& Peek() const { return slots_[head_]; }
  InputEvent Pop() {
    const InputEvent input = slots_[head_];
    if (!Empty()) head_ = Next(head_);
    return input;
  }

 private:
  static constexpr int kSlots = kCapacity + 1;
  static int Next(int index) { return (index + 1) % kSlots; }
  std::array<InputEvent, kSlots> slots_{};
  int head_ = 0;
  int tail_ = 0;
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Moves input that has already arrived into the buffer; never blocks.
  virtual void PollKeys(KeyboardBuffer& buffer) = 0;
  // Blocks in one call until input or a signal arrives, then moves what arrived. It may return
  // with no key (a resize or a continued stop), and the caller simply asks again.
  virtual void WaitForKeys(KeyboardBuffer& buffer) = 0;
};

}  // namespace pc
