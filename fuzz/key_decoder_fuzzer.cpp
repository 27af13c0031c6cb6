// Feeds arbitrary bytes with arbitrary arrival times to the key decoder, read as the terminal
// reader may read them: 32 bytes at a time into an emptied queue, the waits settled only
// when the terminal is quiet. No input may yield a key word outside the BIOS keyboard's set,
// and the same bytes arriving within 25 ms must decode to the same keys however they are split.
//
// Input: records of a control byte and a delay byte, then up to 32 bytes that arrive together.
// The control byte gives their number (its low 5 bits, plus one), whether the terminal was seen
// quiet before they arrived (bit 5), and the step the delay since the last arrival counts in
// (its top bits).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "pc/key_source.h"
#include "pc/keyboard.h"
#include "terminal/key_decoder.h"

namespace {

using pc::TypeAhead;
using terminal::KeyDecoder;
using terminal::kMillisecond;

// Every scan code the PC keyboard gives for an extended key.
bool IsExtendedScanCode(uint8_t scan) {
  return scan == 3 || scan == pc::kScanTab || (scan >= 16 && scan <= 25) ||
         (scan >= 30 && scan <= 38) || (scan >= 44 && scan <= 50) ||
         (scan >= pc::kScanF1 && scan <= pc::kScanDel && scan != 74 && scan != 78) ||
         (scan >= 84 && scan <= 113) || (scan >= 115 && scan <= 119) ||
         (scan >= 120 && scan <= pc::kScanF12);
}

bool IsBiosKeyWord(uint16_t key) {
  const auto character = static_cast<uint8_t>(key & 0xFF);
  const auto scan = static_cast<uint8_t>(key >> 8);
  if (character == 0) return IsExtendedScanCode(scan);
  // A character typed as UTF-8 carries no scan code.
  if (scan == 0) return true;
  return character < 0x80 && pc::kAsciiScanCodes[character] == scan;
}

struct Arrival {
  std::span<const uint8_t> bytes;
  int64_t at;
  bool quiet_before;
};

std::vector<uint16_t> Drain(pc::TypeAhead& queue) {
  std::vector<uint16_t> keys;
  while (!queue.Empty()) {
    const uint16_t key = queue.Pop().key;
    if (!IsBiosKeyWord(key)) std::abort();
    keys.push_back(key);
  }
  return keys;
}

std::vector<uint16_t> Decode(const std::vector<Arrival>& arrivals) {
  KeyDecoder decoder;
  pc::TypeAhead queue;
  std::vector<uint16_t> keys;
  int64_t now = 0;
  for (const Arrival& arrival : arrivals) {
    now = arrival.at;
    if (arrival.quiet_before) {
      decoder.Expire(now, queue);
      for (const uint16_t key : Drain(queue)) keys.push_back(key);
    }
    decoder.Feed(arrival.bytes, now, queue);
    // No arrival holds more keys than the queue: none may have been dropped.
    if (queue.TakeDropped() != 0) std::abort();
    for (const uint16_t key : Drain(queue)) keys.push_back(key);
  }
  decoder.Expire(now + 10 * terminal::kSequenceWait, queue);
  for (const uint16_t key : Drain(queue)) keys.push_back(key);
  if (decoder.Deadline()) std::abort();
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr std::array<int64_t, 4> kSteps = {0, kMillisecond / 4, 5 * kMillisecond,
                                             40 * kMillisecond};
  std::vector<Arrival> arrivals;
  std::vector<uint8_t> all_bytes;
  int64_t now = 0;
  bool within_wait = true;
  for (size_t at = 0; at + 2 <= size;) {
    const uint8_t control = data[at];
    const uint8_t delay = data[at + 1];
    at += 2;
    const size_t taken = std::min<size_t>(size - at, 1 + (control & 0x1F));
    now += delay * kSteps[control >> 6];
    arrivals.push_back({std::span<const uint8_t>(data + at, taken), now, (control & 0x20) != 0});
    all_bytes.insert(all_bytes.end(), data + at, data + at + taken);
    within_wait = within_wait && now < terminal::kLoneEscapeWait;
    if (taken == 0) break;
    at += taken;
  }
  const std::vector<uint16_t> keys = Decode(arrivals);
  if (!within_wait) return 0;
  // The same bytes read in one go, 32 at a time as the reader takes them, all at the start.
  std::vector<Arrival> whole;
  constexpr size_t kBytesAtOnce = 32;
  for (size_t at = 0; at < all_bytes.size(); at += kBytesAtOnce) {
    const size_t taken = std::min<size_t>(kBytesAtOnce, all_bytes.size() - at);
    whole.push_back({std::span<const uint8_t>(all_bytes.data() + at, taken), 0, false});
  }
  if (Decode(whole) != keys) std::abort();
  return 0;
}
