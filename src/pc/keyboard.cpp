/*
 * Queued input is served before the source is asked, and the frame is shown only ahead of a wait.
 */
#include "pc/keyboard.h"

namespace pc {

bool BiosKeyboard::PollInputBlocking() {
  if (buffer_.Empty()) source_.PollKeys(buffer_);
  if (buffer_.Empty()) {
    video_.PresentNow();
    source_.WaitForKeys(buffer_);
    video_.Reanchor();
  }
  return !buffer_.Empty();
}

InputEvent BiosKeyboard::ReadInput() {
  while (!PollInputBlocking()) {
  }
  return buffer_.Pop();
}

}  // namespace pc
