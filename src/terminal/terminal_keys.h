// Keys from the real terminal: read(2) on its input, decoded by our own decoder into the
// type-ahead. The terminal is read whenever the program passes a point where it can (a key
// request, a sleep, a safe point), not only when it asks for a key, so the interrupt character
// never waits behind a paste. A wait blocks in one poll(2) on the terminal and the signal
// relay's pipe, with no timeout other than an Esc that is still deciding what it is, which it
// decides only once the terminal holds no more.
#pragma once

#include "pc/clock.h"
#include "pc/key_source.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal.h"

namespace terminal {

class TerminalKeys final : public pc::KeySource, public InputReader {
 public:
  TerminalKeys(Terminal& terminal, const pc::Clock& clock) : terminal_(terminal), clock_(clock) {
    terminal_.ReadInputWith(this);
  }
  ~TerminalKeys() override { terminal_.ReadInputWith(nullptr); }
  TerminalKeys(const TerminalKeys&) = delete;
  TerminalKeys& operator=(const TerminalKeys&) = delete;

  void PollKeys(pc::KeyboardBuffer& buffer) override;
  void WaitForKeys(pc::KeyboardBuffer& buffer) override;

  // Reading between key waits, as while the pacing sleeps or at a safe point: the terminal's
  // answers are seen, and the type-ahead takes what it has room for.
  void ReadArrived() override;

 private:
  // Reads what the terminal holds now; false when a bound on one call's reading stopped it
  // with more still waiting.
  bool ReadAvailable();
  // False: the terminal has gone.
  bool ReadInput();
  void ReadOrSettle();
  void MoveKeys(pc::KeyboardBuffer& buffer);

  Terminal& terminal_;
  const pc::Clock& clock_;
  KeyDecoder decoder_;
  pc::TypeAhead decoded_;
};

}  // namespace terminal
