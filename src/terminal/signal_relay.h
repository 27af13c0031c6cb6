// Signals reach the program only at its own safe points: the handlers note the signal and wake
// the key wait through a pipe, and the terminal code acts on what was noted. Crash signals are
// the exception; their handler restores the terminal itself, on a stack of its own so that a
// stack overflow can be restored from, then lets the signal take its previous action.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <memory>
#include <string_view>

namespace terminal {

struct NotedSignals {
  // An ending signal: any whose default action ends the process, crash signals apart (SIGINT,
  // SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, the real-time signals, ...), whichever
  // came first.
  int leave = 0;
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
  // is what a crash restores on `tty`. False when the wake-up pipe or the signal stack cannot be
  // made.
  bool Install(const termios& original, int tty);
  // Puts back the handlers and the signal stack that were there before Install. An ending
  // signal noted but not yet acted on then takes its previous action.
  void Release();
  // Readable whenever a signal has been noted since the last Take.
  int WakeFd() const { return wake_read_; }
  NotedSignals Take();
  // Keeps an ending signal that was taken for every later Take, waking nobody: the program acts
  // on it once what it must finish first (a running command) has ended.
  void KeepForLater(int signal_number);
  // What a crash writes to the terminal before dying: the sequences that leave full-screen mode.
  void SetCrashRestoreBytes(std::string_view bytes);

  // The signal's default action, after the program has restored the terminal; never a core
  // file, which would land in the resume's directory.
  [[noreturn]] static void DieBy(int signal_number);
  // Stops the process as SIGTSTP would have; returns once it is continued.
  static void StopProcess();

 private:
  void TakeReservedSignals();

  int wake_read_ = -1;
  int wake_write_ = -1;
  bool installed_ = false;
  int kept_ = 0;
  std::array<bool, NSIG> handled_{};
  // Signals the C library keeps for itself, taken through the kernel directly.
  std::array<bool, NSIG> reserved_taken_{};
  std::unique_ptr<char[]> signal_stack_;
  stack_t previous_stack_{};
};

}  // namespace terminal
