// End-to-end sessions: a program runs in a pseudo-terminal whose other end is a real terminal
// emulator (libvterm), so tests read the screen a person would see, plus stderr, the exit status
// and the terminal modes before and after.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct VTerm;  // libvterm's terminal, kept out of the tests' includes

namespace e2e {

// Long enough that a loaded machine never flakes; a test that misses it fails, it never hangs.
inline constexpr std::chrono::milliseconds kDefaultDeadline{10'000};

// A cell colour that is not one of the terminal's palette entries.
inline constexpr int kDefaultColour = -1;
inline constexpr int kRgbColour = -2;

struct Cell {
  std::string text = " ";           // UTF-8; an empty cell reads as a space
  int foreground = kDefaultColour;  // palette index 0-255, or kDefaultColour / kRgbColour
  int background = kDefaultColour;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;

  // PC colour numbers (0 black, 1 blue, ... 15 bright white) where the palette index is one of
  // the 16 ANSI colours; bold is reported apart, never folded into brightness.
  std::optional<int> PcForeground() const;
  std::optional<int> PcBackground() const;
  // The PC attribute byte: background * 16 + foreground, plus 128 for blink; only for PC
  // foregrounds 0-15 on backgrounds 0-7.
  std::optional<uint8_t> PcAttribute() const;
};

struct Position {
  int row = 1;  // 1-based, as the program counts
  int column = 1;
  bool operator==(const Position&) const = default;
};

// A copy of the emulator's screen at one moment; rows and columns count from 1.
class Screen {
 public:
  Screen(int rows, int columns);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // Throws std::out_of_range outside the screen.
  const Cell& At(int row, int column) const;
  Cell& At(int row, int column);
  // The UTF-8 text of `length` cells from `column` (to the row's end when length < 0).
  std::string RowText(int row, int column = 1, int length = -1) const;
  // Every row as text, each ended by '\n': the format of testing_support::Picture.
  std::string Text() const;
  // One character per cell from `legend` (PC attribute to character), '?' for cells whose
  // colours are not PC colours or are missing from the legend.
  std::string AttributePicture(const std::map<uint8_t, char>& legend) const;

  Position cursor;
  bool cursor_visible = true;

 private:
  int rows_;
  int columns_;
  std::vector<Cell> cells_;
};

// Follows the DEC private modes a program sets in its output (alternate screen, cursor), from
// the raw bytes; sequences may be split across reads.
class PrivateModeTracker {
 public:
  void Feed(std::string_view bytes);

  bool AlternateScreen() const { return alternate_screen_; }
  bool EverEnteredAlternateScreen() const { return ever_entered_alternate_screen_; }
  bool CursorVisible() const { return cursor_visible_; }

 private:
  enum class State { kGround, kEscape, kCsiStart, kPrivate, kOtherCsi };
  void Step(char byte);
  void ApplyPrivateModes(bool set);

  State state_ = State::kGround;
  std::string parameters_;
  bool alternate_screen_ = false;
  bool ever_entered_alternate_screen_ = false;
  bool cursor_visible_ = true;
};

struct TerminalModes {
  termios tty{};
  bool alternate_screen = false;
  bool cursor_visible = true;
};

// Success when both hold the same termios settings, alternate screen and cursor state; the
// failure message names each difference.
::testing::AssertionResult SameModes(const TerminalModes& before, const TerminalModes& after);

struct ExitStatus {
  bool exited = false;  // true: ended with `code`; false: killed by `signal`
  int code = 0;
  int signal = 0;
  bool core_dumped = false;
  std::string Describe() const;
};

struct SessionOptions {
  std::vector<std::string> command{};  // the program's path, then its arguments
  std::filesystem::path working_directory = ".";
  int rows = 25;
  int columns = 80;
  // The size the pseudo-terminal reports, where it differs from the emulator's (a huge one, or
  // 0 for a terminal that cannot tell).
  std::optional<int> reported_rows{};
  std::optional<int> reported_columns{};
  std::string term = "xterm-256color";
  std::optional<std::string> comspec = "/bin/sh";  // nullopt leaves the variable unset
  std::optional<std::string> shell = "/bin/sh";
  std::vector<std::string> extra_environment{};  // "NAME=value"
  // Sees every read of the program's output, in order and before the emulator does; for
  // benchmarks that time the output. Runs on the reader thread and must not call the session.
  std::function<void(std::string_view bytes)> on_output{};
  // A terminal that never answers the program's queries (such as its status requests).
  bool withhold_answers = false;
};

// One program in one pseudo-terminal, drained continuously by a background reader. Waits end
// at their deadline: the program is killed and the wait fails with the screen as it stood.
class PtySession {
 public:
  explicit PtySession(SessionOptions options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Types bytes as the terminal would send them, e.g. "\r" for Enter, "\x1b[A" for Up.
  void SendKeys(std::string_view bytes);
  // Each piece in a write of its own, as keys may reach a program a few bytes at a time, with
  // none of the terminal's answers to the program's queries between them: a terminal answers
  // between keys, never inside one.
  void SendKeysInPieces(std::initializer_list<std::string_view> pieces);
  void SendSignal(int signal);
  // Resizes the emulator and the pseudo-terminal, which sends SIGWINCH to the program.
  void Resize(int rows, int columns);
  // Closes the terminal's other end, as when a connection drops: the program's terminal hangs up.
  // Keys can no longer be sent, nor the modes read.
  void HangUp();
  pid_t Pid() const { return pid_; }

  ::testing::AssertionResult WaitForScreen(std::string_view what,
                                           const std::function<bool(const Screen&)>& condition,
                                           std::chrono::milliseconds deadline = kDefaultDeadline);
  // Waits until `text` stands at (row, column).
  ::testing::AssertionResult WaitForText(int row, int column, std::string_view text,
                                         std::chrono::milliseconds deadline = kDefaultDeadline);
  // Waits for the program to end; its status is then in Exit().
  ::testing::AssertionResult WaitForExit(std::chrono::milliseconds deadline = kDefaultDeadline);

  Screen CurrentScreen() const;
  std::string RawOutput() const;  // every byte the program wrote to the terminal
  std::string Stderr() const;
  std::optional<ExitStatus> Exit() const;
  bool EverEnteredAlternateScreen() const;

  // The modes when the program started; the modes now (after it ended, as it left them).
  TerminalModes ModesBefore() const { return modes_before_; }
  TerminalModes ModesNow() const;

 private:
  void Spawn(const SessionOptions& options);
  void ReadLoop();
  bool DrainTerminal();
  bool DrainStderr();
  bool ReapChildLocked();
  void KillChildLocked();
  Screen ScreenLocked() const;
  ::testing::AssertionResult FailLocked(std::unique_lock<std::mutex>& lock, std::string_view why);
  static void OnTerminalAnswer(const char* bytes, size_t length, void* user);
  void WriteKeysLocked(std::string_view bytes);  // write_mutex_ held

  struct VTermDeleter {
    void operator()(::VTerm* vt) const;
  };

  int rows_;
  int columns_;
  bool withhold_answers_;
  std::function<void(std::string_view)> on_output_;
  int master_fd_ = -1;
  int stderr_fd_ = -1;
  int pid_fd_ = -1;        // readable once the child has ended; -1 where the kernel has no pidfd
  int hang_up_read_ = -1;  // readable once HangUp asks the reader to close the terminal
  int hang_up_write_ = -1;
  pid_t pid_ = -1;
  TerminalModes modes_before_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::unique_ptr<::VTerm, VTermDeleter> vterm_;
  PrivateModeTracker modes_;
  std::string raw_output_;
  std::string stderr_;
  std::optional<ExitStatus> exit_;
  bool reader_done_ = false;  // the child has ended and everything it wrote has been read
  bool hung_up_ = false;
  uint64_t version_ = 0;  // counts changes, so a wait re-checks only a changed screen
  std::mutex write_mutex_;
  std::thread reader_;
};

}  // namespace e2e
