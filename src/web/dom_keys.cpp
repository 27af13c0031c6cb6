#include "web/dom_keys.h"

#include "web/key_names.h"

namespace web {

DomKeys::DomKeys(Page& page, pc::Clock& clock) : page_(page), clock_(clock) {
  page_.KeepNamedKeys(NamedKeys());
}

void DomKeys::PollKeys(pc::KeyboardBuffer& buffer) {
  // Keys stay queued in the page while the BIOS buffer is full, as they wait in a terminal.
  while (!buffer.Full() && page_.NextKeyName(name_)) {
    const uint16_t key = KeyWordForName(name_);
    if (key == 0) continue;
    const bool lone_escape = key == pc::KeyWord(pc::kScanEscape, pc::kEscape);
    buffer.Push(function_digits_.Next(key, lone_escape, clock_.NowNanos()));
  }
}

void DomKeys::WaitForKeys(pc::KeyboardBuffer& buffer) {
  PollKeys(buffer);
  if (!buffer.Empty()) return;
  page_.WaitForKey();
  PollKeys(buffer);
}

}  // namespace web
