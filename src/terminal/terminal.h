// The real terminal: checked at start, taken over at the program's first draw and restored on
// every way out. It shows the emulated adapter's page through our own renderer, lends the
// terminal to an interactive command interpreter, and acts on the signals the relay has noted.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pc/clock.h"
#include "pc/command_runner.h"
#include "pc/display.h"
#include "pc/safe_points.h"
#include "terminal/frame_acknowledgement.h"
#include "terminal/renderer.h"
#include "terminal/screen_layout.h"
#include "terminal/signal_relay.h"
#include "terminal/terminal_capabilities.h"

namespace terminal {

// What the terminal's QUIT character (Ctrl+\) does while the program has the terminal.
enum class QuitCharacter {
  kSignal,  // SIGQUIT, as in any program: the terminal restored, then the program ends
  // An ordinary key. For a secure session served over SSH through a login shell, whose shell
  // SIGQUIT would end at once, and sshd with it, before the program had restored the reader's
  // terminal. Put back whenever the terminal is given back.
  kOrdinaryKey,
};

struct TerminalOptions {
  bool unicode = false;  // glyphs and messages in UTF-8 (the locale's choice)
  QuitCharacter quit = QuitCharacter::kSignal;
};

// The terminal could not be taken over at the first draw: reported as a terminal that cannot be
// opened, the terminal restored first.
class SetUpFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Terminal final : public pc::Display,
                       public pc::TerminalHandover,
                       public pc::SafePoints,
                       private FrameWriter {
 public:
  // Checks that standard input and output are a terminal of a known type, installs the signal
  // handlers and turns echo off, drawing nothing. Null with `problem` set when it cannot;
  // `notice` says which description stands in for a type this machine lacks. `clock` times the
  // terminal's answers.
  static std::unique_ptr<Terminal> Open(const TerminalOptions& options, const pc::Clock& clock,
                                        std::string& problem, std::string& notice);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Where the terminal's input is read and polled: the terminal opened again by its name, in a
  // file description of the program's own that never blocks (standard input where it cannot be).
  int InputFd() const { return input_fd_; }
  int WakeFd() const override { return signals_.WakeFd(); }

  void Present(const pc::ScreenFrame& frame) override;
  void ReleaseTerminal(int row, int column) override;
  void ReclaimTerminal() override;

  // Acts on the signals noted since the last call: leaves on any ending signal (SIGINT, SIGTERM,
  // SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, ...), stops and continues, follows a resize.
  void ServiceSignals();
  // Also takes the terminal's input into the type-ahead, as the program may be long in coming
  // back for a key.
  void ReachSafePoint() override;
  pc::CommandInterruption ReachSafePointDuringCommand() override;
  // The terminal has gone (end of input): as a hangup, at once; while a command runs, once the
  // command has been ended (this then returns).
  void InputEnded();
  // The type-ahead overflowed: the bell, at once, while the terminal is the program's.
  void RingBell();
  // Modes as at start, alternate screen left, cursor shown, attributes reset; the signal
  // handlers of before Open put back.
  void Restore();

  // What reads the terminal into the type-ahead at the safe points, and reads the answers to the
  // status requests while they are awaited before someone else gets the terminal; null: nobody.
  void ReadInputWith(InputReader* reader) { input_reader_ = reader; }
  // `count` answers to the status requests arrived.
  void Acknowledged(int count) { acknowledgement_.Answered(count); }
  // A kept picture whose answer never came goes out once this passes; none: nothing kept.
  std::optional<int64_t> AcknowledgementDeadline() const { return acknowledgement_.Deadline(); }
  void CheckAcknowledgement() { acknowledgement_.Check(); }

 private:
  Terminal(const TerminalOptions& options, const pc::Clock& clock,
           const TerminalCapabilities& capabilities, const termios& original);
  void ApplyEarlyMode();
  // What the program's modes start from: the user's own, without the QUIT character in a
  // secure session.
  termios OwnModes() const;
  // A picture is owed: one was asked for (a resize, a continue), there is one, and the program
  // has the terminal (neither stopped nor lent to the interpreter).
  bool OwesPicture() const;
  void ApplyProgramMode();
  void Activate();
  void HandleNoted(NotedSignals noted);
  [[noreturn]] void LeaveBy(int signal_number);
  void Suspend();
  void TakeBack();
  void Resize();
  void Show(int16_t beeps = 0);
  void WaitForSignal();
  bool ReadsInput() const;
  void ReadInput();
  bool WriteNewest(std::string_view request) override;
  void AwaitAnswers();

  TerminalCapabilities capabilities_;
  QuitCharacter quit_;
  termios original_;
  SignalRelay signals_;
  Renderer renderer_;
  bool activated_ = false;  // taken over at the first draw
  bool running_ = false;    // in the program's modes (not stopped, not restored)
  bool lent_ = false;       // an interactive interpreter has the terminal
  bool needs_repaint_ = true;
  TerminalSize size_;
  ScreenLayout layout_;

  bool have_frame_ = false;
  std::array<uint8_t, pc::kPageBytes> frame_cells_{};
  pc::CursorState frame_cursor_;
  uint8_t frame_mode_ = 3;
  int16_t frame_beeps_ = 0;  // of pictures kept since the last frame written

  const pc::Clock& clock_;
  FrameAcknowledgement acknowledgement_;
  InputReader* input_reader_ = nullptr;
  bool awaiting_answers_ = false;
  bool reading_during_command_ = false;
  bool input_ended_during_command_ = false;
  std::string output_;
  int input_fd_ = -1;
};

}  // namespace terminal
