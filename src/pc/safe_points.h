// Where signals reach the program: the terminal backend notes them as they come and acts on them
// only at the program's safe points. Key waits are safe points; so are the waits and reads that
// may last: a sleep, a file read every 64 KiB, and a command runner's wait for its child.
#pragma once

namespace pc {

// What the signals noted while a command runs ask of it.
enum class CommandInterruption {
  kNone,
  kEndCommand,             // Ctrl-C or Ctrl-\: the command ends and the program goes on
  kEndCommandThenProgram,  // SIGTERM, a hang-up or any other ending signal
};

class SafePoints {
 public:
  virtual ~SafePoints() = default;
  // Acts on the signals noted so far as a key wait would: a stop stops the program until it is
  // continued, an ending signal restores the terminal and ends it.
  virtual void ReachSafePoint() = 0;
  // Readable whenever a signal has been noted; a command runner waits on it beside its child.
  virtual int WakeFd() const = 0;
  // While a command runs: acts on stops, continues and resizes as a safe point would, and tells
  // what the ending signals ask of the command. An ending signal other than Ctrl-C or Ctrl-\ is
  // kept, so the program ends at its next safe point, once the command has ended.
  virtual CommandInterruption ReachSafePointDuringCommand() = 0;
};

}  // namespace pc
