#include "web/dom_keys.h"

#include "web/key_names.h"
#include "web/pointer_names.h"

namespace web {

DomKeys::DomKeys(Page& page, pc::Clock& clock) : page_(page), clock_(clock) {
  page_.KeepNamedKeys(NamedKeys());
}

void DomKeys::PollKeys(pc::KeyboardBuffer& buffer) {
  TakeFromPage();
  typed_.MoveInto(buffer);
}

void DomKeys::WaitForKeys(pc::KeyboardBuffer& buffer) {
  PollKeys(buffer);
  if (!buffer.Empty()) return;
  page_.WaitForKey();
  PollKeys(buffer);
}

// The page hands over everything it has queued whenever the program asks, so what the
// type-ahead cannot keep is dropped here, by its rule, and not by the page.
void DomKeys::TakeFromPage() {
  while (page_.NextKeyName(name_)) {
    if (const auto pointer = PointerForName(name_)) {
      typed_.Push(pc::InputEvent::Pointer(*pointer));
      continue;
    }
    const uint16_t key = KeyWordForName(name_);
    if (key == 0) continue;
    const bool lone_escape = key == pc::KeyWord(pc::kScanEscape, pc::kEscape);
    typed_.Push(function_digits_.Next(key, lone_escape, clock_.NowNanos()));
  }
  if (typed_.TakeOverflowBeep(clock_.NowNanos())) page_.Beep();
}

}  // namespace web
