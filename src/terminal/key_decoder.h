// Turns the bytes a terminal sends for keystrokes into the key words a PC keyboard gives. It does
// no input of its own: bytes and the time they arrived go in, keys come out, and the caller asks
// when pending input must be settled, so every timing rule can be tested without waiting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "pc/keyboard.h"

namespace terminal {

inline constexpr int64_t kMillisecond = 1'000'000;
// A lone Esc waits this long for a following byte that would make it Alt plus that key.
inline constexpr int64_t kLoneEscapeWait = 25 * kMillisecond;
// The rest of Esc [ or Esc O (or of a UTF-8 character) is awaited this long, so that sequences
// split across reads, as over a slow connection, are read whole.
inline constexpr int64_t kSequenceWait = 500 * kMillisecond;
// A digit this soon after a delivered lone Esc is a function key (Esc 1 = F1 ... Esc 0 = F10).
inline constexpr int64_t kFunctionDigitWindow = pc::kFunctionDigitWindowNanos;

// Decoded keys waiting for room in the BIOS buffer. Every key consumes at least one byte, so a
// reader that feeds at most kMaxFeed bytes into an empty queue can never overflow it.
class KeyQueue {
 public:
  static constexpr size_t kCapacity = 64;
  static constexpr size_t kMaxFeed = kCapacity / 2;

  bool Empty() const { return count_ == 0; }
  size_t Count() const { return count_; }
  void Push(uint16_t key) {
    if (count_ == kCapacity) return;
    slots_[(head_ + count_) % kCapacity] = key;
    ++count_;
  }
  uint16_t Pop() {
    const uint16_t key = slots_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return key;
  }
  void Clear() { head_ = count_ = 0; }

 private:
  std::array<uint16_t, kCapacity> slots_{};
  size_t head_ = 0;
  size_t count_ = 0;
};

class KeyDecoder {
 public:
  // Bytes read at `now` (nanoseconds on a monotonic clock). They continue whatever is pending,
  // however late they are read: bytes that waited in the terminal were typed with it.
  void Feed(std::span<const uint8_t> bytes, int64_t now, KeyQueue& keys);
  // Settles pending input whose wait has run out by `now`. Only for a reader that has just seen
  // the terminal hold no further input, since only then has a lone Esc really been alone.
  void Expire(int64_t now, KeyQueue& keys);
  // When pending input must be settled; none when nothing waits.
  std::optional<int64_t> Deadline() const;
  // How many answers to the terminal's status request (Esc [ digits n) arrived since the last
  // call; they never become keys.
  int TakeAnswers();
  // Forgets pending input and timing, as after the terminal was handed to another program.
  void Reset();

 private:
  void DecodePending(int64_t now, bool timed_out, KeyQueue& keys);
  void Deliver(uint16_t key, bool lone_escape, int64_t now, KeyQueue& keys);
  void SkipRestOfOverlongSequence(size_t& at);

  static constexpr size_t kPendingCapacity = 128;
  std::array<uint8_t, kPendingCapacity> pending_{};
  size_t pending_length_ = 0;
  int64_t pending_since_ = 0;
  bool skipping_overlong_ = false;
  std::optional<int64_t> lone_escape_delivered_at_;
  int answers_ = 0;
};

}  // namespace terminal
