/*
 * Key reads take what has already arrived, or else show the frame, block, and restart emulated
 * time from the clock.
 */
#include "pc/keyboard.h"

namespace pc {

bool BiosKeyboard::PollKeyBlocking() {
  if (buffer_.Empty()) source_.PollKeys(buffer_);
  if (buffer_.Empty()) {
    video_.PresentNow();
    source_.WaitForKeys(buffer_);
    video_.Reanchor();
  }
  return !buffer_.Empty();
}

uint16_t BiosKeyboard::ReadKey() {
  while (!PollKeyBlocking()) {
  }
  return buffer_.Pop();
}

}  // namespace pc
