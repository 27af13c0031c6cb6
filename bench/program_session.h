// One measured program in its own pseudo-terminal, as a person at a terminal runs it: under a
// job-control parent (so that Ctrl+Z stops it and a continue brings it back) or behind a slow
// link. Every read of its output is logged with its time and replayed through the analyzer.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/pty_session.h"
#include "frame_analyzer.h"
#include "output_log.h"

namespace bench {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kMenuItems = 7;

enum class Key { kUp, kDown, kEnter, kSpace, kPageUp, kPageDown, kF10, kInert };

struct Subject {
  std::string id;    // short, for files and options: career-reader, bare-ncurses, ...
  std::string name;  // for reports
  std::vector<std::string> command;
  std::filesystem::path directory = ".";
  std::vector<std::string> items;  // the menu's labels as shown, top to bottom
  bool startup_notice = false;     // a notice and a key before the menu
  bool menu_wraps = false;         // Down on the last item goes to the first
  // The measuring terminal answers no query (a status request), as some terminals and the
  // pipes in between never do; measured only for latency and over the slow link.
  bool never_answers = false;
};

// What the kernel counts for a process (all its threads).
struct ProcessCounters {
  int64_t write_calls = 0;
  int64_t written_bytes = 0;
  int64_t cpu_ns = 0;
  int64_t voluntary_switches = 0;
  int64_t involuntary_switches = 0;
};
std::optional<ProcessCounters> ReadCounters(pid_t pid);
std::optional<int64_t> ReadWriteCalls(pid_t pid);
// Proportional set size in KiB, from smaps_rollup.
std::optional<int64_t> ReadPssKib(pid_t pid);
// Private memory in KiB (clean and dirty), from smaps_rollup.
std::optional<int64_t> ReadPrivateKib(pid_t pid);
// 'S', 'T', ... from /proc/PID/stat; nullopt once it is gone.
std::optional<char> ReadState(pid_t pid);
// When the process started, in clock ticks since boot: with the pid, names one process.
std::optional<int64_t> ReadStartTime(pid_t pid);

struct SessionSetup {
  std::filesystem::path harness;  // this program, which also serves as launcher and relay
  SequenceLengths capabilities;   // of `term`, read once
  std::optional<int> link_bytes_per_second;  // a slow link between program and terminal
  std::string term = "xterm-256color";
};

class ProgramSession {
 public:
  ProgramSession(const Subject& subject, const SessionSetup& setup);
  ~ProgramSession();
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  const Subject& TheSubject() const { return subject_; }
  e2e::PtySession& Terminal() { return *terminal_; }
  OutputLog& Log() { return log_; }
  Clock::time_point Started() const { return started_; }

  // The measured program itself, below its launcher or relay; waits briefly for it to exist.
  std::optional<pid_t> ProgramPid();
  std::optional<ProcessCounters> Counters();
  // Sample the program's write calls with every read of its output (costs time per read).
  void SampleWrites(bool on) { sample_writes_ = on; }

  // Sends the key as the terminal would, in the cursor-key mode the program has set.
  void Press(Key key);
  void Resize(int rows, int columns);
  // To the program's process group, as the terminal sends Ctrl+Z's SIGTSTP.
  void SignalGroup(int signal_number);

  // Replays everything logged since the last replay up to `mark` unaccounted, then the rest as
  // one episode.
  Episode EpisodeFrom(size_t mark);
  const FrameAnalyzer& Analyzer() const { return analyzer_; }

  // The lit item, 1-based, where all items are on screen and exactly one looks different.
  std::optional<int> LitItem() const;
  bool WaitForLitItem(int item, std::chrono::milliseconds deadline);
  // Start-up: the notice (where there is one) and a key, then the menu on its first item.
  bool WaitForMenu(std::chrono::milliseconds deadline);
  bool WaitForNotice(std::chrono::milliseconds deadline);

 private:
  void OnOutput(std::string_view bytes);
  // A failed wait's message goes to stderr, naming the program.
  bool Reported(const ::testing::AssertionResult& result) const;

  Subject subject_;
  OutputLog log_;
  FrameAnalyzer analyzer_;
  size_t replayed_ = 0;
  std::atomic<bool> sample_writes_{false};
  std::atomic<pid_t> program_pid_{0};
  std::atomic<bool> application_cursor_keys_{false};
  std::string mode_tail_;  // the output's last bytes, for a mode set split across reads
  Clock::time_point started_;
  std::unique_ptr<e2e::PtySession> terminal_;
};

// Which item of `items` is lit on `screen`, as ProgramSession::LitItem.
std::optional<int> LitItemOn(const e2e::Screen& screen, const std::vector<std::string>& items);

}  // namespace bench
