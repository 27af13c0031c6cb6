// The BIOS keyboard service: test for a waiting key and read one. When no key is waiting the
// current frame is shown first, then the wait blocks in the key source, so a program that polls
// the keyboard in a loop costs no CPU and no latency.
#pragma once

#include <cstdint>

#include "pc/key_source.h"
#include "pc/video_adapter.h"

namespace pc {

// Scan codes the program tests.
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPgUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPgDn = 81;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEscape = 27;

class BiosKeyboard {
 public:
  BiosKeyboard(VideoAdapter& video, KeySource& source) : video_(video), source_(source) {}

  // True when a key is waiting. With none, presents the frame and waits once for input.
  bool KeyWaiting();
  // Takes the next key word, waiting for one if need be.
  uint16_t ReadKey();

  KeyboardBuffer& Buffer() { return buffer_; }

 private:
  VideoAdapter& video_;
  KeySource& source_;
  KeyboardBuffer buffer_;
};

}  // namespace pc
