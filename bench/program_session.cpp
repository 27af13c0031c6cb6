/*
 * Starts a program behind the harness on a pseudo-terminal, logs what it prints and what is done
 * to it, and reads its counters from /proc. Output arrives through OnOutput, which tracks the
 * cursor-key mode and appends to log_; EpisodeFrom later feeds the logged entries to the analyzer
 * in order, none of them twice. Acts are logged first and then carried out on the terminal or the
 * process group. The counter readers give nullopt where a needed file or field can't be read, so a
 * program that is gone shows as an absent value.
 */
#include "program_session.h"

#include <dirent.h>
#include <signal.h>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <tuple>

namespace bench {
namespace {

using namespace std::chrono_literals;

std::optional<int64_t> FieldOf(const std::filesystem::path& file, std::string_view name) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // The name must start the line and be followed at once by a colon, so "Pss" skips "Pss_Anon:"
    // and "voluntary_ctxt_switches" skips the "nonvoluntary" line. stoll passes over the blanks
    // before the number and stops at a unit such as " kB".
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
        line[name.size()] == ':')
      return std::stoll(line.substr(name.size() + 1));
  }
  return std::nullopt;
}

std::vector<std::string> TaskIds(pid_t pid) {
  std::vector<std::string> tasks;
  const std::string folder = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return tasks;
  while (const dirent* entry = readdir(dir)) {
    // Skips "." and ".."; the other names here are thread ids.
    if (entry->d_name[0] != '.') tasks.emplace_back(entry->d_name);
  }
  closedir(dir);
  return tasks;
}

// The cells of `label` start at the returned column of `row`, where they do.
std::optional<std::pair<int, int>> Find(const e2e::Screen& screen, std::string_view label) {
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= screen.Columns(); ++column) {
      std::string text;
      // Joins cell texts until they are at least as long as the label in bytes, since one cell may
      // hold a multi-byte character. The first match in reading order wins.
      for (int c = column; c <= screen.Columns() && text.size() < label.size(); ++c)
        text += screen.At(row, c).text;
      if (text == label) return std::pair{row, column};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<int64_t> ReadWriteCalls(pid_t pid) {
  return FieldOf("/proc/" + std::to_string(pid) + "/io", "syscw");
}

std::optional<ProcessCounters> ReadCounters(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid);
  ProcessCounters counters;
  const std::optional<int64_t> writes = FieldOf(base + "/io", "syscw");
  const std::optional<int64_t> written = FieldOf(base + "/io", "wchar");
  // Without the io figures there is no result at all, whereas a missing per-thread figure below
  // just adds zero, as when a thread ends between the listing and the read.
  if (!writes || !written) return std::nullopt;
  counters.write_calls = *writes;
  counters.written_bytes = *written;
  // The io file already covers the whole process, but schedstat and the switch counts are kept per
  // thread, so they are summed over the tasks.
  for (const std::string& task : TaskIds(pid)) {
    std::string folder = base + "/task/";
    folder += task;
    std::ifstream schedstat(folder + "/schedstat");
    int64_t on_cpu_ns = 0;
    // The first number in schedstat is the time spent on the CPU, in nanoseconds.
    if (schedstat >> on_cpu_ns) counters.cpu_ns += on_cpu_ns;
    counters.voluntary_switches +=
        FieldOf(folder + "/status", "voluntary_ctxt_switches").value_or(0);
    counters.involuntary_switches +=
        FieldOf(folder + "/status", "nonvoluntary_ctxt_switches").value_or(0);
  }
  return counters;
}

std::optional<int64_t> ReadPssKib(pid_t pid) {
  return FieldOf("/proc/" + std::to_string(pid) + "/smaps_rollup", "Pss");
}

namespace {

// The fields of /proc/PID/stat after the name, which is in parentheses and may hold spaces:
// [0] is the state, [19] the start time.
std::vector<std::string> StatFields(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return {};
  // Searches from the end because the name may itself hold a parenthesis: "42 (a) b) S 1" must
  // leave "S 1".
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream rest(stat.substr(close + 1));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

}  // namespace

std::optional<int64_t> ReadPrivateKib(pid_t pid) {
  const std::string rollup = "/proc/" + std::to_string(pid) + "/smaps_rollup";
  const std::optional<int64_t> clean = FieldOf(rollup, "Private_Clean");
  const std::optional<int64_t> dirty = FieldOf(rollup, "Private_Dirty");
  if (!clean || !dirty) return std::nullopt;
  return *clean + *dirty;
}

std::optional<char> ReadState(pid_t pid) {
  const std::vector<std::string> fields = StatFields(pid);
  if (fields.empty()) return std::nullopt;
  return fields[0][0];
}

std::optional<int64_t> ReadStartTime(pid_t pid) {
  const std::vector<std::string> fields = StatFields(pid);
  // Index 19 needs at least 20 fields; a shorter or unreadable line gives nullopt.
  if (fields.size() < 20) return std::nullopt;
  return std::stoll(fields[19]);
}

std::optional<int> LitItemOn(const e2e::Screen& screen, const std::vector<std::string>& items) {
  using Signature = std::tuple<int, int, bool, bool>;
  // One look per item, taken from the first cell of its label, in the order of `items`; a label
  // not on screen ends the search with nullopt.
  std::vector<Signature> looks;
  for (const std::string& item : items) {
    const auto place = Find(screen, item);
    if (!place) return std::nullopt;
    const e2e::Cell& cell = screen.At(place->first, place->second);
    looks.emplace_back(cell.foreground, cell.background, cell.reverse, cell.bold);
  }
  std::map<Signature, int> counts;
  for (const Signature& look : looks) ++counts[look];
  // Exactly two looks must occur: the one shared by the unlit items and the lit one. While a
  // repaint is half done there may be one or three, and no item is reported.
  if (counts.size() != 2) return std::nullopt;
  for (size_t i = 0; i < looks.size(); ++i) {
    // The lit item is the one whose look occurs once. Two items with different looks can't tell
    // which is lit, so more than two are needed: with 7 items and counts of 6 and 1, the index of
    // the 1 plus one is returned.
    if (counts[looks[i]] == 1 && looks.size() > 2) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

ProgramSession::ProgramSession(const Subject& subject, const SessionSetup& setup)
    : subject_(subject), analyzer_(kRows, kColumns, setup.capabilities) {
  e2e::SessionOptions options;
  // Gives "harness relay 2400 -- program args" for a link of 2400 bytes a second and "harness job
  // -- program args" otherwise.
  options.command = {setup.harness.string()};
  if (setup.link_bytes_per_second) {
    options.command.push_back("relay");
    options.command.push_back(std::to_string(*setup.link_bytes_per_second));
  } else {
    options.command.push_back("job");
  }
  options.command.push_back("--");
  options.command.insert(options.command.end(), subject.command.begin(), subject.command.end());
  options.working_directory = subject.directory;
  options.rows = kRows;
  options.columns = kColumns;
  options.term = setup.term;
  options.on_output = [this](std::string_view bytes) { OnOutput(bytes); };
  options.withhold_answers = subject.never_answers;
  // Taken before the session is created, so the time to launch the harness and the program counts
  // from here.
  started_ = Clock::now();
  terminal_ = std::make_unique<e2e::PtySession>(std::move(options));
  // Called for its side effect: it stores the pid, which OnOutput reads but does not look up
  // itself.
  ProgramPid();
}

ProgramSession::~ProgramSession() = default;

void ProgramSession::OnOutput(std::string_view bytes) {
  // DECCKM: in application mode the terminal sends the cursor keys as SS3 sequences.
  const std::string window = mode_tail_ + std::string(bytes);
  const size_t set = window.rfind("\x1b[?1h");
  const size_t reset = window.rfind("\x1b[?1l");
  if (set != std::string::npos || reset != std::string::npos)
    application_cursor_keys_ =
        reset == std::string::npos || (set != std::string::npos && set > reset);
  // The sequences are 5 bytes long. Keeping 4 bytes lets one split across reads be completed, yet
  // never holds a whole one that would be counted again.
  mode_tail_ = window.substr(window.size() - std::min<size_t>(window.size(), 4));
  std::optional<int64_t> writes;
  if (sample_writes_) {
    // Reads the stored pid rather than calling ProgramPid, which may sleep and which needs
    // terminal_ to be set.
    const pid_t pid = program_pid_.load();
    if (pid > 0) writes = ReadWriteCalls(pid);
  }
  log_.AddOutput(bytes, writes);
}

std::optional<pid_t> ProgramSession::ProgramPid() {
  if (program_pid_ > 0) return program_pid_.load();
  const pid_t parent = terminal_->Pid();
  const std::string children =
      "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
  // The child appears only after the harness has forked, so this polls 200 times at 5 ms, about a
  // second. A failure is not stored, and a later call tries again.
  for (int attempt = 0; attempt < 200; ++attempt) {
    std::ifstream in(children);
    pid_t child = 0;
    if (in >> child && child > 0) {
      program_pid_ = child;
      return child;
    }
    std::this_thread::sleep_for(5ms);
  }
  return std::nullopt;
}

std::optional<ProcessCounters> ProgramSession::Counters() {
  const std::optional<pid_t> pid = ProgramPid();
  if (!pid) return std::nullopt;
  return ReadCounters(*pid);
}

void ProgramSession::Press(Key key) {
  // Read once, so one key press uses one mode even if output changes it meanwhile.
  const bool application = application_cursor_keys_;
  std::string_view bytes;
  switch (key) {
    case Key::kUp:
      bytes = application ? "\x1bOA" : "\x1b[A";
      break;
    case Key::kDown:
      bytes = application ? "\x1bOB" : "\x1b[B";
      break;
    case Key::kEnter:
      bytes = "\r";
      break;
    case Key::kSpace:
      bytes = " ";
      break;
    case Key::kPageUp:
      bytes = "\x1b[5~";
      break;
    case Key::kPageDown:
      bytes = "\x1b[6~";
      break;
    case Key::kF10:
      bytes = "\x1b[21~";
      break;
    case Key::kInert:
      bytes = "x";
      break;
  }
  // Logged before it is sent, so the output that answers the key comes after it in the log.
  log_.AddKey(bytes);
  terminal_->SendKeys(bytes);
}

void ProgramSession::Resize(int rows, int columns) {
  log_.AddResize(rows, columns);
  terminal_->Resize(rows, columns);
}

void ProgramSession::SignalGroup(int signal_number) {
  const std::optional<pid_t> pid = ProgramPid();
  if (!pid) return;
  log_.AddSignal();
  // A negative pid addresses the process group of that number, so the program must lead its own
  // group.
  kill(-*pid, signal_number);
}

Episode ProgramSession::EpisodeFrom(size_t mark) {
  const size_t end = log_.Size();
  // Brings the analyzer's screen up to the mark and drops the result. With replayed_ 10, mark 14
  // and end 20, entries 10 to 13 are replayed here and 14 to 19 form the episode. Marks should not
  // go backwards: one below replayed_ yields only what is not yet replayed.
  if (mark > replayed_) analyzer_.Replay(log_.Slice(replayed_, mark));
  Episode episode = analyzer_.Replay(log_.Slice(std::max(mark, replayed_), end));
  replayed_ = end;
  return episode;
}

std::optional<int> ProgramSession::LitItem() const {
  return LitItemOn(terminal_->CurrentScreen(), subject_.items);
}

bool ProgramSession::WaitForLitItem(int item, std::chrono::milliseconds deadline) {
  return Reported(terminal_->WaitForScreen(
      "item " + std::to_string(item) + " lit",
      [&](const e2e::Screen& screen) { return LitItemOn(screen, subject_.items) == item; },
      deadline));
}

bool ProgramSession::WaitForNotice(std::chrono::milliseconds deadline) {
  return Reported(terminal_->WaitForScreen(
      "the start-up notice",
      [](const e2e::Screen& screen) {
        return screen.Text().find("Hit any key to continue...") != std::string::npos;
      },
      deadline));
}

bool ProgramSession::Reported(const ::testing::AssertionResult& result) const {
  if (!result) std::cerr << subject_.name << ": " << result.message() << "\n";
  return static_cast<bool>(result);
}

bool ProgramSession::WaitForMenu(std::chrono::milliseconds deadline) {
  if (subject_.startup_notice) {
    if (!WaitForNotice(deadline)) return false;
    // Lets the notice finish drawing before the key goes out. The deadline applies to each screen
    // wait separately, not to the whole start-up.
    log_.WaitQuiet(100ms);
    Press(Key::kSpace);
  }
  return WaitForLitItem(1, deadline);
}

}  // namespace bench
