/*
 * Passes the calls of pc/'s interfaces on to the page, mostly one for one. Keys take more work:
 * queued names become key words, and the time of an Esc is kept between polls so that a digit soon
 * after it can become a function key.
 */
#include "web/browser_platform.h"

#include "pc/keyboard.h"
#include "pc/run_time_error.h"
#include "web/key_names.h"
#include "web/page.h"

namespace web {

void CanvasDisplay::Present(const pc::ScreenFrame& frame) {
  page::ShowFrame(frame);
}

int64_t PageClock::NowNanos() const {
  return page::NowNanos();
}

void PageClock::SleepNanos(int64_t nanos) {
  page::Sleep(nanos);
}

DomKeys::DomKeys(pc::Clock& clock) : clock_(clock) {
  page::KeepNamedKeys(NamedKeys());
}

void DomKeys::PollKeys(pc::KeyboardBuffer& buffer) {
  // Keys stay queued in the page while the BIOS buffer is full, as they wait in a terminal.
  while (!buffer.Full() && page::NextKeyName(name_)) {
    uint16_t key = KeyWordForName(name_);
    if (key == 0) continue;
    const int64_t now = clock_.NowNanos();
    if (lone_escape_at_ && now - *lone_escape_at_ <= pc::kFunctionDigitWindowNanos)
      key = pc::KeyAfterLoneEscape(key);
    // Set after the translation, so the next key with a key word either restarts the window or
    // closes it.
    lone_escape_at_ = key == pc::KeyWord(pc::kScanEscape, pc::kEscape) ? std::optional<int64_t>(now)
                                                                       : std::nullopt;
    buffer.Push(key);
  }
}

void DomKeys::WaitForKeys(pc::KeyboardBuffer& buffer) {
  PollKeys(buffer);
  if (!buffer.Empty()) return;
  // The name that ends the wait may have no key word, so the buffer can still be empty on return.
  page::WaitForKey();
  PollKeys(buffer);
}

void PrintingRunner::RunCommand(std::string_view, pc::CommandOutput&) {
  page::PrintResume();
}

void PrintingRunner::RunInteractive() {
  throw pc::RunTimeError(pc::kIllegalFunctionCall, "the browser");
}

}  // namespace web
