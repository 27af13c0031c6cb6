// The page's keys and pointer: the names of the browser's key events (KeyboardEvent.key) and of
// the pointer's events the page queued, as the BIOS key words a PC keyboard gives (with Esc and
// then a digit as a function key, as the terminal has it) and the program's pointer events. They
// go through the type-ahead both platforms keep, its bound and its beep the terminal's.
#pragma once

#include <string>

#include "pc/clock.h"
#include "pc/key_source.h"
#include "pc/keyboard.h"
#include "pc/type_ahead.h"
#include "web/page.h"

namespace web {

class DomKeys final : public pc::KeySource {
 public:
  // Tells the page which named keys to keep from the browser.
  DomKeys(Page& page, pc::Clock& clock);

  void PollKeys(pc::KeyboardBuffer& buffer) override;
  // Returns once the page has a key; the program waits there suspended.
  void WaitForKeys(pc::KeyboardBuffer& buffer) override;

 private:
  // Takes all the page has queued into the type-ahead, with one beep for an overflow.
  void TakeFromPage();

  Page& page_;
  pc::Clock& clock_;
  std::string name_;
  pc::FunctionDigits function_digits_;
  pc::TypeAhead typed_;
};

}  // namespace web
