// The real terminal: checked at start, taken over at the program's first draw and restored on
// every way out. It shows the emulated adapter's page through curses, lends the terminal to an
// interactive command interpreter, and acts on the signals the relay has noted.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "pc/command_runner.h"
#include "pc/display.h"
#include "pc/safe_points.h"
#include "terminal/screen_layout.h"
#include "terminal/signal_relay.h"

namespace terminal {

// setlocale(LC_ALL, ""), then C.UTF-8 when that is not UTF-8. False: ASCII and line drawing.
bool ChooseUtf8Locale();

// The terminal could not be taken over at the first draw: reported as a terminal that cannot be
// opened, the terminal restored first.
class SetUpFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Terminal final : public pc::Display, public pc::TerminalHandover, public pc::SafePoints {
 public:
  // Checks that standard input and output are a terminal of a known type, installs the signal
  // handlers and turns echo off, drawing nothing. Null with `problem` set when it cannot.
  static std::unique_ptr<Terminal> Open(bool unicode, std::string& problem);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // At least eight colours, so the program runs in colour mode 3 rather than mode 7.
  bool HasColours() const { return colours_ >= 8; }
  int InputFd() const;
  int WakeFd() const override { return signals_.WakeFd(); }

  void Present(const pc::ScreenFrame& frame) override;
  void ReleaseTerminal(int row, int column) override;
  void ReclaimTerminal() override;

  // Acts on the signals noted since the last call: leaves on any ending signal (SIGINT, SIGTERM,
  // SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, ...), stops and continues, follows a resize.
  void ServiceSignals();
  void ReachSafePoint() override { ServiceSignals(); }
  pc::CommandInterruption ReachSafePointDuringCommand() override;
  // The terminal has gone (end of input): as a hangup.
  [[noreturn]] void InputEnded();
  // Modes as at start, alternate screen left, cursor shown, attributes reset; the signal
  // handlers of before Open put back.
  void Restore();

 private:
  struct Curses;

  Terminal(bool unicode, int colours, const termios& original);
  void ApplyEarlyMode();
  void Activate();
  void HandleNoted(NotedSignals noted);
  [[noreturn]] void LeaveBy(int signal_number);
  void Suspend();
  void TakeBack();
  void Resize();
  void Show();
  void WaitForSignal();
  void ShowEnlargeRequest();
  void PaintFrame(bool full);

  bool unicode_;
  int colours_;
  termios original_;
  SignalRelay signals_;
  std::unique_ptr<Curses> curses_;  // from the first draw on
  bool running_ = false;            // curses set up and not ended (by a stop or the restore)
  bool lent_ = false;               // an interactive interpreter has the terminal
  bool needs_full_ = true;
  ScreenLayout layout_;

  bool have_frame_ = false;
  std::array<uint8_t, pc::kPageBytes> frame_cells_{};
  pc::CursorState frame_cursor_;
  uint8_t frame_mode_ = 3;
  // What the terminal shows now, so that unchanged rows are not even handed to curses.
  std::array<uint8_t, pc::kPageBytes> shown_cells_{};
  pc::CursorState shown_cursor_;
  bool cursor_shown_ = false;
  int styles_mode_ = -1;
};

}  // namespace terminal
