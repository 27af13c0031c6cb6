// Signals reach the program only at its own safe points: the handlers note the signal and wake
// the key wait through a pipe, and the terminal code acts on what was noted. Crash signals are
// the exception; their handler restores the terminal itself, then lets the signal kill.
#pragma once

#include <termios.h>

#include <string_view>

namespace terminal {

struct NotedSignals {
  int leave = 0;  // SIGINT, SIGTERM, SIGHUP or SIGQUIT, whichever came first
  bool stop = false;
  bool resume = false;
  bool resize = false;
};

class SignalRelay {
 public:
  SignalRelay() = default;
  SignalRelay(const SignalRelay&) = delete;
  SignalRelay& operator=(const SignalRelay&) = delete;
  ~SignalRelay();

  // Installs every handler; a signal ignored at start (as under nohup) stays ignored. `original`
  // is what a crash restores on `tty`. False when the wake-up pipe cannot be made.
  bool Install(const termios& original, int tty);
  // Readable whenever a signal has been noted since the last Take.
  int WakeFd() const { return wake_read_; }
  NotedSignals Take();
  // What a crash writes to the terminal before dying: the sequences that leave full-screen mode.
  void SetCrashRestoreBytes(std::string_view bytes);

  // The signal's default action, after the program has restored the terminal.
  [[noreturn]] static void DieBy(int signal_number);
  // Stops the process as SIGTSTP would have; returns once it is continued.
  static void StopProcess();

 private:
  int wake_read_ = -1;
  int wake_write_ = -1;
};

}  // namespace terminal
