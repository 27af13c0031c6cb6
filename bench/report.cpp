// Medians with their spread (lowest to highest sample), ratios taken sample by sample.
#include "report.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace bench {
namespace {

using nlohmann::json;

// The program on a terminal that never answers its status requests, a subject of its own.
const std::string kNeverAnswered = "career-reader-never-answered";
// Sets the order of the programs in the detail tables. It copies kNeverAnswered, which must
// therefore stay defined above it to be initialized first.
const std::vector<std::string> kPrograms = {"career-reader", kNeverAnswered, "bare-ncurses",
                                            "dialog", "whiptail"};
// The order must match the last three columns that TableHead writes, since Row fills them by
// walking this list.
const std::vector<std::string> kPeers = {"bare-ncurses", "dialog", "whiptail"};

struct Stats {
  double median = 0;
  double low = 0;
  double high = 0;
  size_t count = 0;
};

// Takes the samples by value because it sorts them. An empty list gives nullopt, which the tables
// show as a dash or leave out, so a Stats always has at least one sample.
std::optional<Stats> StatsOf(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  Stats stats;
  // An even count takes the mean of the middle two: 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5.
  stats.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  stats.low = values.front();
  stats.high = values.back();
  stats.count = n;
  return stats;
}

// Nearest rank: the smallest sample with at least `percent` of the samples at or below it.
std::optional<double> Percentile(std::vector<double> values, double percent) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  // For 250 samples at 99 percent, 247.5 rounds up to rank 248, which is index 247. Below 100
  // samples the 99th percentile is simply the highest sample.
  const auto rank = static_cast<size_t>(std::ceil(percent / 100.0 * values.size()));
  // Rank 0, which 0 percent would give, is raised to 1 so that the index can't wrap around.
  return values[std::max<size_t>(rank, 1) - 1];
}

// An absent or non-array node counts as no samples, so the result of Find can be passed straight
// in. An element that is not a number makes get throw.
std::vector<double> Numbers(const json* array) {
  std::vector<double> values;
  if (array == nullptr || !array->is_array()) return values;
  for (const json& value : *array) values.push_back(value.get<double>());
  return values;
}

// Follows the keys down from `root` and returns a pointer into the same document, valid only as
// long as that document lives. A null root gives null, which lets callers pass a run that wasn't
// measured.
const json* Find(const json* root, std::initializer_list<std::string> path) {
  const json* node = root;
  for (const std::string& key : path) {
    // The key must be checked before the subscript: on a const json object, operator[] with an
    // absent key is undefined behaviour.
    if (node == nullptr || !node->is_object() || !node->contains(key)) return nullptr;
    node = &(*node)[key];
  }
  return node;
}

std::string Fixed(double value, int decimals) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(decimals) << value;
  return out.str();
}

std::string Spread(const Stats& stats, int decimals) {
  // Compares the unrounded values, so samples that differ only beyond the shown decimals still
  // print a range. Samples 10, 12 and 15 give "12 (10–15)".
  if (stats.low == stats.high) return Fixed(stats.median, decimals);
  return Fixed(stats.median, decimals) + " (" + Fixed(stats.low, decimals) + "–" +
         Fixed(stats.high, decimals) + ")";
}

// Per-sample quotients of two parallel arrays of one measure.
std::vector<double> Quotients(const json* measure, const char* top, const char* bottom) {
  const std::vector<double> tops = Numbers(Find(measure, {top}));
  const std::vector<double> bottoms = Numbers(Find(measure, {bottom}));
  std::vector<double> quotients;
  // Sample i of both arrays must come from the same measurement. A surplus in the longer array is
  // ignored, and a pair with a zero divisor is dropped, so there may be fewer quotients than
  // samples.
  for (size_t i = 0; i < std::min(tops.size(), bottoms.size()); ++i) {
    if (bottoms[i] > 0) quotients.push_back(tops[i] / bottoms[i]);
  }
  return quotients;
}

// Absent means there is nothing to judge and adds no mark, which differs from a missed target.
std::string Mark(std::optional<bool> met) {
  if (!met) return "";
  return *met ? " ✓" : " ✗";
}

// One kind of update of one program in one run.
struct UpdateFigures {
  // Each is empty where the run holds no samples for it; the two ratios are also empty when no
  // pair has a divisor above zero.
  std::optional<Stats> bytes, least, ratio, writes, frames, writes_per_frame;
  bool did_not_stop = false;
};

// Reads output / program / measure from the run. A null run or an absent measure returns empty
// figures, so the cell functions need no check of their own.
UpdateFigures UpdateOf(const json* run, const std::string& program, const std::string& measure) {
  const json* node = Find(run, {"output", program, measure});
  UpdateFigures figures;
  if (node == nullptr) return figures;
  figures.bytes = StatsOf(Numbers(Find(node, {"bytes"})));
  figures.least = StatsOf(Numbers(Find(node, {"least"})));
  // The median is taken over the per-sample ratios, not as a ratio of medians. Bytes 100, 200, 300
  // over least 100, 100, 300 give ratios 1, 2, 1 and a median of 1, though the medians alone would
  // give 2.
  figures.ratio = StatsOf(Quotients(node, "bytes", "least"));
  figures.writes = StatsOf(Numbers(Find(node, {"writes"})));
  figures.frames = StatsOf(Numbers(Find(node, {"frames"})));
  figures.writes_per_frame = StatsOf(Quotients(node, "writes", "frames"));
  // The presence of the key decides; its value is not looked at.
  figures.did_not_stop = node->contains("did_not_stop");
  return figures;
}

// "bytes / least = ratio" with a mark against the target ratio.
std::string BytesCell(const UpdateFigures& f, std::optional<double> target, bool mark) {
  // Comes before the figures because an update that never settles has no meaningful total, even
  // when bytes were recorded.
  if (f.did_not_stop) return "does not stop";
  if (!f.bytes) return "—";
  if (f.bytes->median == 0) return "0 (no repaint)";
  std::string cell = Fixed(f.bytes->median, 0);
  if (f.least && f.ratio) {
    cell += " / " + Fixed(f.least->median, 0) + " = " + Fixed(f.ratio->median, 2);
    // Judges the unrounded ratio: 1.054 prints as 1.05 but misses a target of 1.05.
    if (mark && target) cell += Mark(f.ratio->median <= *target);
  }
  return cell;
}

std::string WritesCell(const UpdateFigures& f, bool per_frame, bool mark) {
  if (f.did_not_stop || !f.writes) return "—";
  // Animations draw many frames, so their writes are divided by the frames of the same sample;
  // other updates are judged by the total. Both have a target of one.
  const std::optional<Stats>& value = per_frame ? f.writes_per_frame : f.writes;
  if (!value) return "—";
  std::string cell = Fixed(value->median, per_frame ? 1 : 0);
  // The mark uses the unrounded median, so 1.04 writes per frame shows as 1.0 with a missed
  // target.
  if (mark) cell += Mark(value->median <= 1.0);
  return cell;
}

// Pointers to the runs that RenderReport was given; nothing is copied, so they are good only
// during that call. `after` may be null, the other two not.
struct Columns {
  const json* before;  // Career Reader before the renderer
  const json* after;   // Career Reader after it, if measured
  const json* peers;   // the latest run, for the peers
};

// Seven columns, which Row must fill in this order: figure, target, before, after, then the peers.
void TableHead(std::ostringstream& out) {
  out << "| figure | target | Career Reader before the renderer | Career Reader after the "
         "renderer | bare ncursesw | dialog | whiptail |\n"
      << "|---|---|---|---|---|---|---|\n";
}

using Cell = std::function<std::string(const json*, const std::string&, bool)>;

// `program`'s figure before and after; the peers' only where `program` is Career Reader on a
// terminal that answers, the peers' own.
void Row(std::ostringstream& out, const std::string& figure, const std::string& target,
         const Columns& columns, const Cell& cell, const std::string& program = "career-reader") {
  // The flag passed to `cell` asks for a mark, so only this program's own figures are judged. An
  // unmeasured later run leaves its column blank rather than dashed.
  out << "| " << figure << " | " << target << " | " << cell(columns.before, program, true) << " | "
      << (columns.after ? cell(columns.after, program, true) : "") << " |";
  for (const std::string& peer : kPeers)
    out << " " << (program == kNeverAnswered ? "—" : cell(columns.peers, peer, false)) << " |";
  out << "\n";
}

// `measure` is the key looked up in the run's output object and must match it exactly, while
// `figure` is only the row's wording and can be changed freely.
struct UpdateKind {
  const char* measure;
  const char* figure;
  double target;
  bool per_frame;  // animations: writes per frame; otherwise writes per update
};

// The order here is the order of rows in the summary and in each detail table.
const UpdateKind kUpdates[] = {
    {"highlight move", "highlight move", 1.05, false},
    {"page turn", "page turn in the browser", 1.05, false},
    {"section window opened", "section window opened (Personal Information)", 1.05, true},
    {"section window closed", "section window closed", 1.05, true},
    {"work window opened", "work window opened (Work Information 1)", 1.05, true},
    {"work window closed", "work window closed (after Work Information 4)", 1.05, true},
    {"first frame", "first frame (all bytes up to it)", 1.1, false},
    {"repaint after a resize", "full repaint after a resize (100x30 to 80x25)", 1.1, false},
    {"repaint after continue", "full repaint after SIGTSTP and SIGCONT", 1.1, false},
};

// Writes each row through Row, giving it a function that turns a run and a program into a cell.
// Row calls that function before it returns, so the ones written in place may capture locals by
// reference.
void SummaryTable(std::ostringstream& out, const Columns& columns) {
  TableHead(out);
  for (const UpdateKind& kind : kUpdates) {
    // Built from the same number that BytesCell tests, so the printed target and the mark can't
    // drift apart.
    const std::string ratio_target = "≤ " + Fixed(kind.target, 2) + " × least";
    Row(out, kind.figure + std::string(": bytes / least = ratio"), ratio_target, columns,
        [&](const json* run, const std::string& program, bool mark) {
          return BytesCell(UpdateOf(run, program, kind.measure), kind.target, mark);
        });
    Row(out, kind.figure + std::string(kind.per_frame ? ": writes per frame" : ": writes"), "1",
        columns, [&](const json* run, const std::string& program, bool mark) {
          return WritesCell(UpdateOf(run, program, kind.measure), kind.per_frame, mark);
        });
  }
  Row(out, "key that changes nothing: bytes", "0", columns,
      [](const json* run, const std::string& program, bool mark) -> std::string {
        const UpdateFigures f = UpdateOf(run, program, "key that changes nothing");
        if (!f.bytes) return "—";
        // Uses the highest sample, not the median: a single repaint in one round is enough to miss
        // the target of zero.
        return Fixed(f.bytes->high, 0) + (mark ? Mark(f.bytes->high == 0) : "");
      });
  // Returns a cell function for one idle field. The inner lambda copies the field and decimals
  // because it outlives the call that made it. Idle figures are single numbers, not arrays of
  // samples.
  const auto idle = [](const char* field, int decimals) {
    return
        [field, decimals](const json* run, const std::string& program, bool mark) -> std::string {
          const json* value = Find(run, {"idle", program, field});
          if (value == nullptr) return "—";
          const double number = value->get<double>();
          // Compares before rounding, so 0.04 ms of CPU time prints as 0.0 and still misses zero.
          return Fixed(number, decimals) + (mark ? Mark(number == 0) : "");
        };
  };
  Row(out, "idle at the menu, 60 s: bytes written", "0", columns, idle("bytes", 0));
  Row(out, "idle, 60 s: wake-ups (voluntary context switches)", "0", columns,
      idle("voluntary_switches", 0));
  Row(out, "idle, 60 s: CPU time, ms", "0", columns, idle("cpu_ms", 1));

  const auto latency = [](bool p99) {
    return [p99](const json* run, const std::string& program, bool mark) -> std::string {
      const std::vector<double> samples = Numbers(Find(run, {"latency_ms", program}));
      if (samples.empty()) return "—";
      // Both optionals hold a value here because empty samples have already returned.
      const double value = p99 ? *Percentile(samples, 99) : StatsOf(samples)->median;
      std::string cell = Fixed(value, 2);
      const std::vector<double> bare = Numbers(Find(run, {"latency_ms", "bare-ncurses"}));
      // Compared with bare-ncurses from the same run, so differences between runs don't enter.
      // Medians of 1.32 and 1.25 differ by 0.07 and pass. The 99th percentile gets no mark, nor
      // does a run without bare-ncurses samples.
      if (mark && !p99 && !bare.empty()) cell += Mark(value - StatsOf(bare)->median <= 0.1);
      return cell;
    };
  };
  Row(out, "key-to-screen latency, median, ms", "≤ bare ncursesw + 0.1 (same run)", columns,
      latency(false));
  Row(out, "key-to-screen latency, 99th percentile, ms", "no worse than before", columns,
      latency(true));

  // An absent target prints the median without a mark, for rows that only inform.
  const auto slow = [](const char* field, std::optional<double> target) {
    return [field, target](const json* run, const std::string& program, bool mark) -> std::string {
      const std::optional<Stats> stats = StatsOf(Numbers(Find(run, {"slow_link", program, field})));
      if (!stats) return "—";
      return Fixed(stats->median, 2) + (mark && target ? Mark(stats->median <= *target) : "");
    };
  };
  Row(out, "2,400 B/s link: first screen (the start-up notice; peers: the menu), s",
      "— (7.1 s in the issue)", columns, slow("first_screen_s", std::nullopt));
  Row(out, "2,400 B/s link: held arrow key, 30/s for 3 s, behind by, s", "≤ 0.2", columns,
      slow("hold_behind_s", 0.2));
  Row(out, "a terminal that never answers: key-to-screen latency, median, ms",
      "≤ bare ncursesw + 0.1 (800 ms in the issue)", columns, latency(false), kNeverAnswered);
  Row(out, "a terminal that never answers: key-to-screen latency, 99th percentile, ms", "—",
      columns, latency(true), kNeverAnswered);
  Row(out, "a terminal that never answers, 2,400 B/s link: held arrow key, behind by, s",
      "— (nothing to pace by but the adapter)", columns, slow("hold_behind_s", std::nullopt),
      kNeverAnswered);

  for (const char* count : {"10", "100", "500"}) {
    // Compares as std::string, since == on two char pointers would compare addresses. Only the
    // 500-instance row has a target and gets a mark.
    const bool last = std::string(count) == "500";
    Row(out, std::string("memory, PSS per instance at ") + count + " instances, KiB",
        last ? "≤ 450" : "—", columns,
        [count, last](const json* run, const std::string& program, bool mark) -> std::string {
          const std::optional<Stats> stats =
              StatsOf(Numbers(Find(run, {"memory_kib", program, count})));
          if (!stats) return "—";
          return Fixed(stats->median, 0) + (mark && last ? Mark(stats->median <= 450) : "");
        });
  }
}

// Lists one run's samples without judging them: first the updates, then latency, slow link, memory
// and idle for each program. Unlike the summary, it leaves out a row that has no samples instead
// of printing dashes.
void DetailTable(std::ostringstream& out, const json& run, const std::string& title) {
  out << "#### " << title << "\n\n"
      << "| update | program | bytes | least | ratio | writes | frames | samples |\n"
      << "|---|---|---|---|---|---|---|---|\n";
  for (const UpdateKind& kind : kUpdates) {
    for (const std::string& program : kPrograms) {
      const UpdateFigures f = UpdateOf(&run, program, kind.measure);
      if (!f.bytes) continue;
      // The sample count in this row is that of the bytes. The ratio is dashed when the median is
      // zero bytes, as there was no repaint to compare.
      out << "| " << kind.measure << " | " << program << " | " << Spread(*f.bytes, 0) << " | "
          << (f.least ? Spread(*f.least, 0) : "—") << " | "
          << (f.ratio && f.bytes->median > 0 ? Spread(*f.ratio, 2) : "—") << " | "
          << (f.writes ? Spread(*f.writes, 0) : "—") << " | "
          << (f.frames ? Spread(*f.frames, 0) : "—") << " | " << f.bytes->count
          << (f.did_not_stop ? " (did not stop)" : "") << " |\n";
    }
  }
  out << "\n| other | program | median | spread | samples |\n|---|---|---|---|---|\n";
  for (const std::string& program : kPrograms) {
    const std::vector<double> latency = Numbers(Find(&run, {"latency_ms", program}));
    const std::optional<double> p99 = Percentile(latency, 99);
    // The test of p99 guards the dereference below; both are empty exactly when there are no
    // samples.
    if (const std::optional<Stats> stats = StatsOf(latency); stats && p99) {
      out << "| latency, ms (p99 " << Fixed(*p99, 2) << ") | " << program << " | "
          << Fixed(stats->median, 3) << " | " << Fixed(stats->low, 3) << "–"
          << Fixed(stats->high, 3) << " | " << stats->count << " |\n";
    }
    // Each entry gives the key under slow_link, the row's wording and the decimals to print.
    for (const auto& [field, what, decimals] :
         {std::tuple{"first_screen_s", "2,400 B/s link: first screen, s", 2},
          std::tuple{"hold_behind_s", "2,400 B/s link: held key behind by, s", 2},
          std::tuple{"hold_bytes", "2,400 B/s link: bytes sent for the held key", 0}}) {
      if (const std::optional<Stats> stats =
              StatsOf(Numbers(Find(&run, {"slow_link", program, field})))) {
        out << "| " << what << " | " << program << " | " << Fixed(stats->median, decimals) << " | "
            << Fixed(stats->low, decimals) << "–" << Fixed(stats->high, decimals) << " | "
            << stats->count << " |\n";
      }
    }
    for (const auto& [field, what] :
         {std::pair{"memory_kib", "PSS"}, std::pair{"memory_private_kib", "private"}}) {
      const json* levels = Find(&run, {field, program});
      if (levels == nullptr) continue;
      // The levels are whatever instance counts the run recorded, not a fixed list. Their keys are
      // strings and come in text order: 10, 100, 500.
      for (const auto& [count, samples] : levels->items()) {
        if (const std::optional<Stats> stats = StatsOf(Numbers(&samples))) {
          out << "| " << what << " KiB per instance at " << count << " | " << program << " | "
              << Fixed(stats->median, 0) << " | " << Fixed(stats->low, 0) << "–"
              << Fixed(stats->high, 0) << " | " << stats->count << " |\n";
        }
      }
    }
    // An idle object must hold the six fields read here, because the subscripts on const json
    // don't check for them. There is one idle measurement per program, hence no spread and a
    // sample count of 1.
    if (const json* idle = Find(&run, {"idle", program})) {
      out << "| idle " << Fixed((*idle)["seconds"].get<double>(), 0) << " s: CPU ms, wake-ups "
          << "(voluntary + involuntary), writes, bytes | " << program << " | "
          << Fixed((*idle)["cpu_ms"].get<double>(), 1) << ", "
          << (*idle)["voluntary_switches"].get<int64_t>() << " + "
          << (*idle)["involuntary_switches"].get<int64_t>() << ", "
          << (*idle)["write_calls"].get<int64_t>() << ", " << (*idle)["bytes"].get<int64_t>()
          << " | | 1 |\n";
    }
  }
  out << "\n";
}

void RunNotes(std::ostringstream& out, const json& run) {
  // Each value falls back to a default when its key is absent, so an unlabelled run reads "run"
  // with 0 rounds.
  out << "- " << run.value("label", std::string("run")) << ", " << run.value("date", std::string())
      << ", " << run.value("rounds", 0) << " rounds";
  if (const json* notes = Find(&run, {"notes"})) {
    for (const json& note : *notes) out << "; " << note.get<std::string>();
  }
  out << "\n";
  // Failures are indented by two spaces so that Markdown nests them under the run's own bullet.
  if (const json* failures = Find(&run, {"failures"})) {
    for (const json& failure : *failures)
      out << "  - failed: " << failure.get<std::string>() << "\n";
  }
}

}  // namespace

// Renders the Markdown report from one or two runs. `later` may be null, which leaves the "after"
// column blank and the second run's notes and details out.
std::string RenderReport(const json& earlier, const json* later) {
  std::ostringstream out;
  // Peers come from the later run when there is one, otherwise from the earlier, so their columns
  // are filled in either case.
  const Columns columns{&earlier, later, later != nullptr ? later : &earlier};
  out << "### Every figure beside its target\n\n"
      << "Medians over all rounds; bytes / least = ratio is the median of each sample's ratio. "
         "✓ and ✗ mark Career Reader's figures against the target; peers: "
      << (later != nullptr ? "the later run" : "the same run") << ".\n\n";
  SummaryTable(out, columns);
  out << "\n### Runs\n\n";
  RunNotes(out, earlier);
  if (later != nullptr) RunNotes(out, *later);
  out << "\n### Every sample's spread\n\n";
  DetailTable(out, earlier, "Run: " + earlier.value("label", std::string("earlier")));
  if (later != nullptr)
    DetailTable(out, *later, "Run: " + later->value("label", std::string("later")));
  return out.str();
}

}  // namespace bench
