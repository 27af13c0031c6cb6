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
#include "pc/type_ahead.h"

namespace terminal {

inline constexpr int64_t kMillisecond = 1'000'000;
// A lone Esc waits this long for a following byte that would make it Alt plus that key.
inline constexpr int64_t kLoneEscapeWait = 25 * kMillisecond;
// The rest of Esc [ or Esc O (or of a UTF-8 character) is awaited this long, so that sequences
// split across reads, as over a slow connection, are read whole.
inline constexpr int64_t kSequenceWait = 500 * kMillisecond;

class KeyDecoder {
 public:
  // Bytes read at `now` (nanoseconds on a monotonic clock). They continue whatever is pending,
  // however late they are read: bytes that waited in the terminal were typed with it.
  void Feed(std::span<const uint8_t> bytes, int64_t now, pc::TypeAhead& keys);
  // Settles pending input whose wait has run out by `now`. Only for a reader that has just seen
  // the terminal hold no further input, since only then has a lone Esc really been alone.
  void Expire(int64_t now, pc::TypeAhead& keys);
  // When pending input must be settled; none when nothing waits.
  std::optional<int64_t> Deadline() const;
  // How many answers to the terminal's status request (Esc [ digits n) arrived since the last
  // call; they never become keys.
  int TakeAnswers();
  // Forgets pending input and timing, as after the terminal was handed to another program.
  void Reset();

 private:
  void DecodePending(int64_t now, bool timed_out, pc::TypeAhead& keys);
  void Deliver(uint16_t key, bool lone_escape, int64_t now, pc::TypeAhead& keys);
  void SkipRestOfOverlongSequence(size_t& at);

  static constexpr size_t kPendingCapacity = 128;
  std::array<uint8_t, kPendingCapacity> pending_{};
  size_t pending_length_ = 0;
  int64_t pending_since_ = 0;
  bool skipping_overlong_ = false;
  pc::FunctionDigits function_digits_;
  int answers_ = 0;
};

}  // namespace terminal
