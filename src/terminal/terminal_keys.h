// Keys from the real terminal: read(2) on its input, decoded by our own decoder. A wait blocks
// in one poll(2) on the terminal and the signal relay's pipe, with no timeout other than an
// Esc that is still deciding what it is, which it decides only once the terminal holds no more.
#pragma once

#include "pc/clock.h"
#include "pc/key_source.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal.h"

namespace terminal {

class TerminalKeys final : public pc::KeySource {
 public:
  TerminalKeys(Terminal& terminal, const pc::Clock& clock) : terminal_(terminal), clock_(clock) {}

  void PollKeys(pc::KeyboardBuffer& buffer) override;
  void WaitForKeys(pc::KeyboardBuffer& buffer) override;

 private:
  // Reads only while the decoded keys are all in the buffer, so keys the BIOS buffer has no room
  // for stay in the terminal instead of being lost.
  void ReadInput();
  void ReadOrSettle();
  void MoveKeys(pc::KeyboardBuffer& buffer);

  Terminal& terminal_;
  const pc::Clock& clock_;
  KeyDecoder decoder_;
  KeyQueue decoded_;
};

}  // namespace terminal
