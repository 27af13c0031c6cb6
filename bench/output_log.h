// What crossed the terminal, in order and timed: each read of the program's output from the
// master side, and the measuring side's own acts (keys, resizes, signals) between them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

struct LogEntry {
  enum class Kind : uint8_t { kOutput, kKey, kResize, kSignal };
  Kind kind = Kind::kOutput;
  Clock::time_point time;
  std::string bytes;                     // kOutput: the bytes read; kKey: the bytes sent
  int rows = 0;                          // kResize
  int columns = 0;                       // kResize
  std::optional<int64_t> writes_so_far;  // kOutput: the program's write calls, where sampled
};

class OutputLog {
 public:
  void AddOutput(std::string_view bytes, std::optional<int64_t> writes_so_far);
  void AddKey(std::string_view bytes);
  void AddResize(int rows, int columns);
  void AddSignal();

  size_t Size() const;
  // Entries [from, to) copied out.
  std::vector<LogEntry> Slice(size_t from, size_t to) const;
  int64_t OutputBytesSince(size_t from) const;

  // Waits until output has come after entry `from` and then none for `quiet`; false when the
  // deadline passes first (with no output at all, or never quiet).
  bool WaitQuietAfter(size_t from, std::chrono::milliseconds quiet,
                      std::chrono::milliseconds deadline) const;
  // Waits until `quiet` has passed with no output, counted from the call or from the last
  // output, whichever is later.
  void WaitQuiet(std::chrono::milliseconds quiet) const;
  std::optional<Clock::time_point> LastOutputTime() const;

 private:
  void Add(LogEntry entry);
  std::optional<Clock::time_point> LastOutputAfterLocked(size_t from) const;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<LogEntry> entries_;
};

}  // namespace bench
