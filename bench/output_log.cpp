/*
 * Keeps a timed, append-only list of terminal events that one thread can fill while others read it
 * or wait on it. The Add calls build one entry each and append it through Add, which also wakes
 * the waiters. An index into the list serves as a mark: a caller takes Size before an act and
 * later asks for what came from that index on. The mutex guards the entries, and readers get
 * copies or plain values, so no reference into the vector leaves the lock.
 */
#include "output_log.h"

#include <algorithm>
#include <utility>

namespace bench {

void OutputLog::Add(LogEntry entry) {
  // The lock is held across the append because push_back may move the whole vector while a reader
  // is walking it.
  const std::lock_guard lock(mutex_);
  entries_.push_back(std::move(entry));
  changed_.notify_all();
}

void OutputLog::AddOutput(std::string_view bytes, std::optional<int64_t> writes_so_far) {
  // The kind stays at its default, kOutput, which the waits and the byte count look for.
  LogEntry entry;
  entry.time = Clock::now();
  entry.bytes = std::string(bytes);
  entry.writes_so_far = writes_so_far;
  Add(std::move(entry));
}

void OutputLog::AddKey(std::string_view bytes) {
  LogEntry entry;
  entry.kind = LogEntry::Kind::kKey;
  entry.time = Clock::now();
  entry.bytes = std::string(bytes);
  Add(std::move(entry));
}

void OutputLog::AddResize(int rows, int columns) {
  LogEntry entry;
  entry.kind = LogEntry::Kind::kResize;
  entry.time = Clock::now();
  entry.rows = rows;
  entry.columns = columns;
  Add(std::move(entry));
}

void OutputLog::AddSignal() {
  LogEntry entry;
  entry.kind = LogEntry::Kind::kSignal;
  entry.time = Clock::now();
  Add(std::move(entry));
}

size_t OutputLog::Size() const {
  const std::lock_guard lock(mutex_);
  return entries_.size();
}

std::vector<LogEntry> OutputLog::Slice(size_t from, size_t to) const {
  const std::lock_guard lock(mutex_);
  // Both ends are clamped, `to` first, so a range past the end or reversed comes back empty: with
  // 5 entries, (7, 9) becomes (5, 5).
  to = std::min(to, entries_.size());
  from = std::min(from, to);
  return {entries_.begin() + static_cast<std::ptrdiff_t>(from),
          entries_.begin() + static_cast<std::ptrdiff_t>(to)};
}

int64_t OutputLog::OutputBytesSince(size_t from) const {
  const std::lock_guard lock(mutex_);
  int64_t bytes = 0;
  for (size_t i = from; i < entries_.size(); ++i) {
    if (entries_[i].kind == LogEntry::Kind::kOutput)
      bytes += static_cast<int64_t>(entries_[i].bytes.size());
  }
  return bytes;
}

// The caller must hold mutex_, which is not recursive. The scan runs backwards to index `from`
// itself, so the first hit is the latest output.
std::optional<Clock::time_point> OutputLog::LastOutputAfterLocked(size_t from) const {
  for (size_t i = entries_.size(); i > from; --i) {
    if (entries_[i - 1].kind == LogEntry::Kind::kOutput) return entries_[i - 1].time;
  }
  return std::nullopt;
}

std::optional<Clock::time_point> OutputLog::LastOutputTime() const {
  const std::lock_guard lock(mutex_);
  return LastOutputAfterLocked(0);
}

bool OutputLog::WaitQuietAfter(size_t from, std::chrono::milliseconds quiet,
                               std::chrono::milliseconds deadline) const {
  const Clock::time_point give_up = Clock::now() + deadline;
  std::unique_lock lock(mutex_);
  while (true) {
    const size_t seen = entries_.size();
    const std::optional<Clock::time_point> last = LastOutputAfterLocked(from);
    const Clock::time_point now = Clock::now();
    // Quiet is tested before the deadline, so a quiet spell completed by the time of this check
    // still counts as success.
    if (last && now >= *last + quiet) return true;
    if (now >= give_up) return false;
    // Sleeps to the end of the quiet spell or the deadline, whichever is sooner; with no output
    // yet only the deadline can end the wait.
    const Clock::time_point until = last ? std::min(*last + quiet, give_up) : give_up;
    changed_.wait_until(lock, until, [&] { return entries_.size() != seen; });
  }
}

void OutputLog::WaitQuiet(std::chrono::milliseconds quiet) const {
  const Clock::time_point start = Clock::now();
  std::unique_lock lock(mutex_);
  while (true) {
    // Recomputed after each wake-up, so new output pushes the end back, while an early wake-up or
    // a key entry changes nothing.
    const Clock::time_point last = std::max(start, LastOutputAfterLocked(0).value_or(start));
    if (Clock::now() >= last + quiet) return;
    changed_.wait_until(lock, last + quiet);
  }
}

}  // namespace bench
