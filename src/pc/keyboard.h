// The BIOS keyboard service: test for a waiting key and read one. When no key is waiting the
// current frame is shown first, then the wait blocks in the key source, so a program that polls
// the keyboard in a loop costs no CPU and no latency.
#pragma once

#include <cstdint>

#include "pc/key_source.h"
#include "pc/video_adapter.h"

namespace pc {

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
