// Keys from the real terminal: read(2) on its input, decoded by our own decoder. A wait blocks
// in one poll(2) on the terminal and the signal relay's pipe, with no timeout other than an
// Esc that is still deciding what it is, which it decides only once the terminal holds no more.
#pragma once

#include "pc/clock.h"
#include "pc/key_source.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal.h"

namespace terminal {

class TerminalKeys final : public pc::KeySource, public InputReader {
 public:
  TerminalKeys(Terminal& terminal, const pc::Clock& clock) : terminal_(terminal), clock_(clock) {
    terminal_.ReadAnswersWith(this);
  }
  ~TerminalKeys() override { terminal_.ReadAnswersWith(nullptr); }
  TerminalKeys(const TerminalKeys&) = delete;
  TerminalKeys& operator=(const TerminalKeys&) = delete;

  void PollKeys(pc::KeyboardBuffer& buffer) override;
  void WaitForKeys(pc::KeyboardBuffer& buffer) override;

  // Reading between key waits, as while the pacing sleeps, so that the terminal's answers are
  // seen: room for one more read's keys.
  bool HasRoom() const override {
    return decoded_.Count() + KeyQueue::kMaxFeed <= KeyQueue::kCapacity;
  }
  void ReadArrived() override;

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
