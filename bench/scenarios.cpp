// Each measurement drives the programs as a person would and waits on what the screen shows,
// then lets the output settle before counting, so that every byte of an update is in its
// episode. Failures are noted in the results and the run goes on with the next round.
#include "scenarios.h"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <thread>

namespace bench {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Runs terminal programs in sessions, sends them keys, resizes and signals, and puts what came of
// it (bytes, writes, frames, delays, processor use, memory) into one JSON document. An output
// sample takes one path: Counted marks the log, the action runs, the awaited screen appears,
// Settle lets the output end, and the episode since the mark goes to Record. The output steps of a
// round share one session and hand the bar's place on to each other, so their order matters.
// Helpers throw when an awaited state does not come, and the Measure functions catch that and note
// it under "failures".
constexpr auto kDeadline = 10s;
constexpr auto kSettle = 60ms;            // after a small update
constexpr auto kAnimationSettle = 400ms;  // growing windows pause up to about 80 ms per step
constexpr auto kRepaintSettle = 300ms;

// Inherits the constructors of std::runtime_error and adds nothing, so the handlers for
// std::exception in the Measure functions catch it together with errors thrown by the libraries.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Callers put the wait itself in the condition, so the waiting is over before this is entered.
// `what` names the awaited state and ends up in the failure message.
void Require(bool condition, const std::string& what) {
  if (!condition) throw Failure(what);
}

// Splits the least into its named parts, so that a total can be traced to what it is made of.
json LeastParts(const LeastBytes& least) {
  return {{"changed_cells", least.changed_cells},
          {"runs", least.runs},
          {"moves", least.moves},
          {"looks", least.looks},
          {"glyphs", least.glyphs},
          {"modes", least.modes},
          {"wrapper", least.wrapper},
          {"acknowledgement", least.acknowledgement}};
}

// One sample of a kind of update.
void Record(json& measure, int64_t bytes, std::optional<int64_t> writes, int64_t frames,
            const LeastBytes& least) {
  // The first push_back on a missing key turns the null value into an array, so a measure needs no
  // setting up.
  measure["bytes"].push_back(bytes);
  measure["least"].push_back(least.Total());
  measure["frames"].push_back(frames);
  // Without a count nothing is added, so "writes" can be shorter than "bytes" and the two must not
  // be paired by index.
  if (writes) measure["writes"].push_back(*writes);
  // Assigned, not appended: only the parts of the latest sample are kept, while the totals in
  // "least" keep every sample.
  measure["least_parts"] = LeastParts(least);
}

// Takes the log position and the process counters at construction, so it must be made before the
// action that is to be counted.
class Counted {
 public:
  explicit Counted(ProgramSession& session)
      : session_(session), mark_(session.Log().Size()), before_(session.Counters()) {}

  size_t Mark() const { return mark_; }
  // Reads the counters anew at each call and gives the difference from the start, so it belongs
  // after the output has settled. With 120 calls before and 123 now it gives 3; if either reading
  // is absent there is no count, which is not the same as 0.
  std::optional<int64_t> Writes() {
    const std::optional<ProcessCounters> after = session_.Counters();
    if (!before_ || !after) return std::nullopt;
    return after->write_calls - before_->write_calls;
  }

 private:
  ProgramSession& session_;
  size_t mark_;
  std::optional<ProcessCounters> before_;
};

// Waits for quiet counted from output after `mark`. If that wait does not succeed within the
// deadline, plain quiet is enough, so an update that brings no output still gets measured instead
// of failing the round.
void Settle(ProgramSession& session, size_t mark, std::chrono::milliseconds quiet) {
  if (!session.Log().WaitQuietAfter(mark, quiet, kDeadline)) session.Log().WaitQuiet(quiet);
}

// Looks once at the current screen without waiting, which suits the polling loop in MeasureMemory;
// WaitForText is the one that waits.
bool ShowsText(ProgramSession& session, std::string_view text) {
  return session.Terminal().CurrentScreen().Text().find(text) != std::string::npos;
}

// With `present` false it waits for the text to go away. A false result means the deadline passed.
bool WaitForText(ProgramSession& session, std::string_view text, bool present) {
  return session.Terminal().WaitForScreen(
      std::string(present ? "" : "no ") + std::string(text),
      [&](const e2e::Screen& screen) {
        // Comparing the search result with `present` serves both directions: text found and
        // wanted, or not found and not wanted, ends the wait.
        return (screen.Text().find(text) != std::string::npos) == present;
      },
      kDeadline);
}

// How an update's least is counted (docs/performance.md): as one update from the screen before
// the key, frame by frame for the frames the program showed, or as a repaint of the whole screen.
enum class Counting { kOneUpdate, kFrameByFrame, kRepaint };

// The one-update and repaint counts come from the session's own analyzer, while the frame-by-frame
// count is static and works from the episode alone.
LeastBytes LeastOf(const ProgramSession& session, const Episode& episode, Counting counting) {
  switch (counting) {
    case Counting::kOneUpdate:
      return session.Analyzer().LeastAsOneUpdate(episode);
    case Counting::kFrameByFrame:
      return FrameAnalyzer::LeastFrameByFrame(episode);
    case Counting::kRepaint:
      return session.Analyzer().LeastAsRepaint(episode);
  }
  // Reached only if `counting` holds a value outside the enumeration; the cases above return for
  // every named one.
  return {};
}

// The common course of a measured update: `act` causes it, `shown` waits for its result and
// returns whether it came, and `quiet` is how long the output must rest before counting. If
// `shown` gives false, this throws and no sample is recorded.
void Measured(ProgramSession& session, json& measure, Counting counting,
              const std::function<void()>& act, const std::function<bool()>& shown,
              std::chrono::milliseconds quiet, const std::string& what) {
  Counted counted(session);
  act();
  Require(shown(), what);
  // The awaited screen can be there before the last bytes of the update are, so both the write
  // count and the episode are taken only after this.
  Settle(session, counted.Mark(), quiet);
  const std::optional<int64_t> writes = counted.Writes();
  const Episode episode = session.EpisodeFrom(counted.Mark());
  Record(measure, episode.bytes, writes, static_cast<int64_t>(episode.frames.size()),
         LeastOf(session, episode, counting));
}

// Everything up to and including the first frame that draws anything.
void RecordFirstFrame(ProgramSession& session, json& measure) {
  // Position 0 takes in all output since the session's start, including what comes before anything
  // is drawn.
  const Episode start = session.EpisodeFrom(0);
  int64_t bytes = 0;
  for (const Frame& frame : start.frames) {
    // Bytes of frames that change no cell are carried over to the first one that does: a 40-byte
    // frame without changes followed by one of 900 bytes gives a sample of 940.
    bytes += frame.bytes;
    if (!frame.changes_cells) continue;
    // The first frame is painted on a terminal whose contents the program cannot know.
    Record(measure, bytes, frame.writes_at_end, 1, frame.least_as_repaint);
    return;
  }
  throw Failure("no first frame");
}

// The bar's place after `presses` arrow presses sweeping down and up a menu: 1, 2, ... 7, 6, ...
int SweepPosition(int presses) {
  // With seven items the period is 12. After 6 presses the phase is 6 and the bar is on 7; after 7
  // it is on 1 + 12 - 7 = 6; after 12 it is on 1 again.
  const int period = 2 * (kMenuItems - 1);
  const int phase = presses % period;
  return phase <= kMenuItems - 1 ? 1 + phase : 1 + period - phase;
}
// Gives the key that takes the bar from SweepPosition(presses) to SweepPosition(presses + 1). With
// seven items, presses 0 to 5 go down and 6 to 11 go up.
Key SweepKey(int presses) {
  return (presses % (2 * (kMenuItems - 1))) < kMenuItems - 1 ? Key::kDown : Key::kUp;
}

// Needs the bar on item 1 at the start. One full period gives a sample for each step down and each
// step up and leaves the bar on item 1 for the next scenario.
void HighlightMoves(ProgramSession& session, json& measure) {
  for (int press = 0; press < 2 * (kMenuItems - 1); ++press) {
    const int target = SweepPosition(press + 1);
    Measured(
        session, measure, Counting::kOneUpdate, [&] { session.Press(SweepKey(press)); },
        [&] { return session.WaitForLitItem(target, kDeadline); }, kSettle, "the bar moved");
  }
}

// Does not go through Measured, since no change on the screen can be awaited.
void InertKey(ProgramSession& session, json& measure) {
  Counted counted(session);
  session.Press(Key::kInert);
  // A fixed pause gives the program time to react before quiet is waited for; otherwise the quiet
  // from before the key could end the wait at once.
  std::this_thread::sleep_for(200ms);
  session.Log().WaitQuiet(kSettle);
  const std::optional<int64_t> writes = counted.Writes();
  const Episode episode = session.EpisodeFrom(counted.Mark());
  // The least is an empty LeastBytes because nothing on the screen has to change, so any bytes
  // recorded here are beyond what was needed.
  Record(measure, episode.bytes, writes, static_cast<int64_t>(episode.frames.size()), {});
}

// Expects the main menu with the bar on item 1 and returns to that menu with the bar having been
// moved to item 2, which SectionWindows allows for.
void PageTurns(ProgramSession& session, json& measure) {
  session.Press(Key::kDown);
  Require(session.WaitForLitItem(2, kDeadline), "Browse Resume lit");
  session.Log().WaitQuiet(kSettle);
  session.Press(Key::kEnter);
  // The browser is recognised by the main menu's caption going away, not by any text of its own.
  Require(WaitForText(session, "[ Main Menu ]", false), "the browser");
  session.Log().WaitQuiet(kAnimationSettle);
  for (int turn = 0; turn < 6; ++turn) {
    // Taken before the key, so that any difference in the text shows the turn. The wait can end on
    // a half-drawn page, and the settling in Measured then collects the rest.
    const std::string before = session.Terminal().CurrentScreen().Text();
    Measured(
        session, measure, Counting::kOneUpdate,
        [&] { session.Press(turn % 2 == 0 ? Key::kPageDown : Key::kPageUp); },
        [&] {
          return session.Terminal().WaitForScreen(
              "the next page", [&](const e2e::Screen& s) { return s.Text() != before; }, kDeadline);
        },
        kSettle, "the page turned");
  }
  session.Press(Key::kF10);
  Require(WaitForText(session, "[ Main Menu ]", true), "the main menu after the browser");
  session.Log().WaitQuiet(kAnimationSettle);
}

// Starts at the main menu and comes back to it. The single and the work windows have separate
// measures for opening and closing, while the steps between work windows are driven without being
// measured.
void SectionWindows(ProgramSession& session, json& opened, json& closed, json& work_opened,
                    json& work_closed) {
  const std::optional<int> lit = session.LitItem();
  // An empty result also differs from 1, so the key is pressed then too. One press is enough from
  // item 2, where PageTurns leaves the bar; from further down the check below fails.
  if (lit != 1) {
    session.Press(Key::kUp);
    Require(session.WaitForLitItem(1, kDeadline), "View Resume Sections lit");
  }
  session.Press(Key::kEnter);
  Require(WaitForText(session, "[ Work on Resume ]", true), "the section submenu");
  session.Log().WaitQuiet(kAnimationSettle);

  // The next window is opened with Enter on whichever submenu entry is lit, so the caller must
  // move the bar there first.
  const auto open = [&](json& measure, std::string_view caption) {
    Measured(
        session, measure, Counting::kFrameByFrame, [&] { session.Press(Key::kEnter); },
        [&] { return WaitForText(session, caption, true); }, kAnimationSettle,
        std::string(caption));
  };
  // Closing restores what lay beneath at the emulated adapter's pace, so it too has frames.
  const auto close = [&](json& measure) {
    Measured(
        session, measure, Counting::kFrameByFrame, [&] { session.Press(Key::kSpace); },
        [&] { return WaitForText(session, "Information", false); }, kAnimationSettle,
        "the submenu again");
  };
  open(opened, "Personal Information");
  close(closed);
  // Waiting for quiet after each press lets the program finish one move before the next key comes.
  for (int step = 0; step < 3; ++step) {
    session.Press(Key::kDown);
    session.Log().WaitQuiet(kSettle);
  }
  open(work_opened, "Work Information 1");
  // Each caption is awaited before the next Space, because a Space too many would close the last
  // window outside the measured step.
  for (const std::string_view next :
       {"Work Information 2", "Work Information 3", "Work Information 4"}) {
    session.Press(Key::kSpace);
    Require(WaitForText(session, next, true), std::string(next));
    session.Log().WaitQuiet(kAnimationSettle);
  }
  // Closes "Work Information 4", the window the steps above ended on, not the one that was opened.
  close(work_closed);
  for (int step = 0; step < 2; ++step) {
    session.Press(Key::kDown);
    session.Log().WaitQuiet(kSettle);
  }
  session.Press(Key::kEnter);
  Require(WaitForText(session, "[ Main Menu ]", true), "the main menu after the sections");
  session.Log().WaitQuiet(kAnimationSettle);
}

// Any lit item will do, so callers need not know where the bar stands after the earlier scenarios.
bool MenuShown(ProgramSession& session) {
  return session.Terminal().WaitForScreen(
      "the menu",
      [&](const e2e::Screen& screen) {
        return LitItemOn(screen, session.TheSubject().items).has_value();
      },
      kDeadline);
}

// Only the way back to the usual size is measured. The first resize merely sets it up, and its
// output is settled before Measured takes its mark, so none of it counts.
void RepaintAfterResize(ProgramSession& session, json& measure) {
  const size_t mark = session.Log().Size();
  session.Resize(30, 100);
  Settle(session, mark, kRepaintSettle);
  Measured(
      session, measure, Counting::kRepaint, [&] { session.Resize(kRows, kColumns); },
      [&] { return MenuShown(session); }, kRepaintSettle, "the menu after a resize");
}

// Stops the program and measures what it writes when continued. The pid is needed to see that it
// has stopped, so without one the scenario fails at once.
void RepaintAfterContinue(ProgramSession& session, json& measure) {
  const std::optional<pid_t> pid = session.ProgramPid();
  if (!pid) throw Failure("the program's process");
  session.SignalGroup(SIGTSTP);
  bool stopped = false;
  // Polls up to 100 times at 20 ms, about 2 seconds in all, for the state 'T', which Linux gives
  // for a stopped process.
  for (int wait = 0; wait < 100 && !stopped; ++wait) {
    stopped = ReadState(*pid) == 'T';
    if (!stopped) std::this_thread::sleep_for(20ms);
  }
  // What the program writes on its way to stopping must be in the log before the mark is taken, or
  // it would count as part of the repaint.
  session.Log().WaitQuiet(kSettle);
  // The measurement goes on all the same; the flag tells a reader that the samples may not follow
  // a real stop.
  if (!stopped) measure["did_not_stop"] = true;
  Measured(
      session, measure, Counting::kRepaint, [&] { session.SignalGroup(SIGCONT); },
      [&] { return MenuShown(session); }, kRepaintSettle, "the menu after continue");
}

// One session runs through all the scenarios, each starting from the state the last one left. A
// failure ends the round there, but samples already recorded in `results` stay.
void OutputRound(const Subject& subject, const BenchOptions& options, json& results) {
  ProgramSession session(subject, options.setup);
  // RecordFirstFrame takes its write count from the frame itself, not from a Counted, so sampling
  // is turned on before the menu is awaited.
  session.SampleWrites(true);
  Require(session.WaitForMenu(kDeadline), "the menu at start");
  session.Log().WaitQuiet(kAnimationSettle);
  RecordFirstFrame(session, results["first frame"]);
  HighlightMoves(session, results["highlight move"]);
  // Having a start-up notice also marks the subject that has the browser and the section windows,
  // which the other menus are not asked for.
  const bool whole_program = subject.startup_notice;
  if (whole_program || subject.id == "bare-ncurses")
    InertKey(session, results["key that changes nothing"]);
  if (whole_program) {
    PageTurns(session, results["page turn"]);
    // The four references stay valid while the later keys are inserted, because a JSON object of
    // this library is a std::map by default.
    SectionWindows(session, results["section window opened"], results["section window closed"],
                   results["work window opened"], results["work window closed"]);
  }
  RepaintAfterResize(session, results["repaint after a resize"]);
  RepaintAfterContinue(session, results["repaint after continue"]);
}

void NoteFailure(json& results, const Subject& subject, const std::string& part,
                 const std::exception& error) {
  const std::string message = subject.name + ", " + part + ": " + error.what();
  std::cerr << "failed: " << message << "\n";
  results["failures"].push_back(message);
}

// Waits out the drawing of the menu, so later marks begin on a resting screen. If the menu does
// not come, the exception destroys the session on the way out.
std::unique_ptr<ProgramSession> StartAtMenu(const Subject& subject, const SessionSetup& setup) {
  auto session = std::make_unique<ProgramSession>(subject, setup);
  Require(session->WaitForMenu(kDeadline), subject.name + " menu at start");
  session->Log().WaitQuiet(kAnimationSettle);
  return session;
}

double Seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

}  // namespace

void MeasureOutput(const std::vector<Subject>& subjects, const BenchOptions& options,
                   json& results) {
  for (int round = 0; round < options.rounds; ++round) {
    for (const Subject& subject : subjects) {
      std::cerr << "output: " << subject.name << ", round " << round + 1 << "\n";
      try {
        // Rounds of a subject share one entry, so their samples gather in the same arrays.
        OutputRound(subject, options, results["output"][subject.id]);
      } catch (const std::exception& error) {
        NoteFailure(results, subject, "output round " + std::to_string(round + 1), error);
      }
    }
  }
}

void MeasureLatency(const std::vector<Subject>& subjects, const BenchOptions& options,
                    json& results) {
  std::cerr << "latency: " << options.latency_keys << " keys each\n";
  std::vector<std::unique_ptr<ProgramSession>> sessions;
  try {
    for (const Subject& subject : subjects) sessions.push_back(StartAtMenu(subject, options.setup));
  } catch (const std::exception& error) {
    // Only successful starts are added, so the size is the index of the subject that failed: with
    // two sessions running it is subjects[2]. One failed start gives up the measurement for all
    // subjects.
    NoteFailure(results, subjects[sessions.size()], "latency start", error);
    return;
  }
  // Taking turns key by key spreads whatever else the machine does evenly over the programs.
  for (int press = 0; press < options.latency_keys; ++press) {
    for (auto& session : sessions) {
      const size_t mark = session->Log().Size();
      session->Press(SweepKey(press));
      // A key whose wait fails gives no sample, but it still counts as a step of the sweep.
      if (!session->Log().WaitQuietAfter(mark, 15ms, kDeadline)) continue;
      const std::vector<LogEntry> entries = session->Log().Slice(mark, session->Log().Size());
      // Searching from the back finds the last output. The delay runs from the first entry after
      // the mark to that one by their recorded times, so the 15 ms of quiet are not in the figure.
      const auto last_output =
          std::find_if(entries.rbegin(), entries.rend(),
                       [](const LogEntry& e) { return e.kind == LogEntry::Kind::kOutput; });
      const double ms = Seconds(last_output->time - entries.front().time) * 1000.0;
      results["latency_ms"][session->TheSubject().id].push_back(ms);
    }
  }
  for (auto& session : sessions) {
    // Shows whether keys were lost along the way. With 300 keys and seven items, 300 % 12 is 0, so
    // item 1 is expected; no lit item at all is a mismatch too. The samples are kept either way.
    const int expected = SweepPosition(options.latency_keys);
    if (session->LitItem() != expected)
      results["failures"].push_back(session->TheSubject().name +
                                    ", latency: the bar is not on item " +
                                    std::to_string(expected) + " after the keys");
  }
}

void MeasureIdle(const std::vector<Subject>& subjects, const BenchOptions& options, json& results) {
  std::cerr << "idle: " << options.idle_seconds << " s, all at once\n";
  std::vector<std::unique_ptr<ProgramSession>> sessions;
  try {
    for (const Subject& subject : subjects) sessions.push_back(StartAtMenu(subject, options.setup));
  } catch (const std::exception& error) {
    NoteFailure(results, subjects[sessions.size()], "idle start", error);
    return;
  }
  // Lets the work of starting up die down before the first readings.
  std::this_thread::sleep_for(1s);
  std::vector<std::optional<ProcessCounters>> before;
  std::vector<size_t> marks;
  for (auto& session : sessions) {
    before.push_back(session->Counters());
    marks.push_back(session->Log().Size());
  }
  const Clock::time_point start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(options.idle_seconds));
  // The measured time is stored instead of the requested one, since a sleep may last longer than
  // asked.
  const double seconds = Seconds(Clock::now() - start);
  for (size_t i = 0; i < sessions.size(); ++i) {
    const std::optional<ProcessCounters>& was = before[i];
    const std::optional<ProcessCounters> after = sessions[i]->Counters();
    // Without both readings there is no difference to report, so the subject gets no "idle" entry.
    if (!was || !after) continue;
    results["idle"][sessions[i]->TheSubject().id] = {
        {"seconds", seconds},
        {"cpu_ms", static_cast<double>(after->cpu_ns - was->cpu_ns) / 1e6},
        {"voluntary_switches", after->voluntary_switches - was->voluntary_switches},
        {"involuntary_switches", after->involuntary_switches - was->involuntary_switches},
        {"write_calls", after->write_calls - was->write_calls},
        {"bytes", sessions[i]->Log().OutputBytesSince(marks[i])}};
  }
}

namespace {

// One program through the slow link: time to its first screen, then the held key.
json SlowLinkRound(const Subject& subject, const BenchOptions& options) {
  // A copy, so that the slower link applies to this session only and the shared options stay as
  // they are.
  SessionSetup setup = options.setup;
  setup.link_bytes_per_second = options.link_bytes_per_second;
  ProgramSession session(subject, setup);
  constexpr auto kSlowDeadline = 90s;
  json round;
  if (subject.startup_notice) {
    Require(session.WaitForNotice(kSlowDeadline), "the notice over the slow link");
    // For a program with a notice, the notice is its first screen; for the others it is the menu,
    // timed further down. Both count from the session's start.
    round["first_screen_s"] = Seconds(Clock::now() - session.Started());
    session.Log().WaitQuiet(500ms);
    session.Press(Key::kSpace);
  }
  Require(session.WaitForLitItem(1, kSlowDeadline), "the menu over the slow link");
  if (!subject.startup_notice) round["first_screen_s"] = Seconds(Clock::now() - session.Started());
  // Quiet has to last longer than elsewhere in this file, as the link spreads the output out.
  session.Log().WaitQuiet(1500ms);

  const size_t mark = session.Log().Size();
  // At 30 presses a second for 3 seconds this is 90 keys, which with seven items end at phase 6,
  // on item 7.
  const int presses =
      static_cast<int>(std::lround(options.held_key_rate * options.held_key_seconds));
  const Clock::time_point start = Clock::now();
  for (int press = 0; press < presses; ++press) {
    // Each key has its due time from the common start, so a late one does not push back the rest:
    // at 30 a second, press 45 is due at 1.5 s. The cast is needed because a duration in double
    // does not convert to the clock's own by itself.
    std::this_thread::sleep_until(
        start + std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(press / options.held_key_rate)));
    session.Press(SweepKey(press));
  }
  const Clock::time_point last_key = Clock::now();
  Require(session.WaitForLitItem(SweepPosition(presses), kSlowDeadline),
          "the bar's last place over the slow link");
  session.Log().WaitQuiet(1500ms);
  const std::optional<Clock::time_point> last_output = session.Log().LastOutputTime();
  // How long output went on after the last key. It is 0 when there was no output or the last of it
  // came before that key.
  round["hold_behind_s"] =
      last_output && *last_output > last_key ? Seconds(*last_output - last_key) : 0.0;
  round["hold_bytes"] = session.Log().OutputBytesSince(mark);
  return round;
}

}  // namespace

void MeasureSlowLink(const std::vector<Subject>& subjects, const BenchOptions& options,
                     json& results) {
  for (int round = 0; round < options.slow_link_rounds; ++round) {
    std::cerr << "slow link: round " << round + 1 << ", all programs at once\n";
    // Sized before the threads start and written only at each thread's own index, so no lock is
    // needed. `results` is touched only after the joins.
    std::vector<json> rounds(subjects.size());
    std::vector<std::string> errors(subjects.size());
    std::vector<std::thread> threads;
    // Each session lives and dies on its own thread: its launcher dies with that thread.
    for (size_t i = 0; i < subjects.size(); ++i) {
      // `i` is captured by value since the loop goes on changing it. The rest can be by reference
      // because the threads are joined before those variables go away.
      threads.emplace_back([&, i] {
        try {
          rounds[i] = SlowLinkRound(subjects[i], options);
        } catch (const std::exception& error) {
          errors[i] = error.what();
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (size_t i = 0; i < subjects.size(); ++i) {
      json& slow = results["slow_link"][subjects[i].id];
      if (!errors[i].empty()) {
        NoteFailure(results, subjects[i], "slow link", std::runtime_error(errors[i]));
        continue;
      }
      // Each figure of the round joins the list of the same name, giving one value for each round
      // that succeeded.
      for (const auto& [key, value] : rounds[i].items()) slow[key].push_back(value);
    }
  }
}

void MeasureMemory(const std::vector<Subject>& subjects, const BenchOptions& options,
                   json& results) {
  for (const Subject& subject : subjects) {
    if (!options.memory_subjects.contains(subject.id)) continue;
    for (const int count : options.instance_counts) {
      std::cerr << "memory: " << subject.name << ", " << count << " instances\n";
      std::vector<std::unique_ptr<ProgramSession>> sessions;
      try {
        // Instances start a few at a time, so the start-up pauses overlap but the CPU stays
        // within bounds.
        std::vector<size_t> starting;
        // Indexed like `sessions`, while `starting` holds the indices of instances not yet at
        // their menu.
        std::vector<bool> pressed;
        while (sessions.size() < static_cast<size_t>(count) || !starting.empty()) {
          // Tops up the group as instances reach their menus. With 100 wanted and 16 at once, the
          // first pass starts 16, and if 3 are then ready the next pass starts 3 more.
          while (starting.size() < static_cast<size_t>(options.max_starting) &&
                 sessions.size() < static_cast<size_t>(count)) {
            sessions.push_back(std::make_unique<ProgramSession>(subject, options.setup));
            starting.push_back(sessions.size() - 1);
            pressed.push_back(false);
          }
          std::this_thread::sleep_for(20ms);
          for (auto it = starting.begin(); it != starting.end();) {
            ProgramSession& session = *sessions[*it];
            // Each instance has 60 seconds from its own start. One that takes longer ends the
            // whole level, and no memory figures are recorded for that count.
            Require(Seconds(Clock::now() - session.Started()) < 60, "an instance started");
            // The notice can still be on the screen at the next poll, so `pressed` keeps a second
            // Space from being sent to the menu behind it.
            if (subject.startup_notice && !pressed[*it] && ShowsText(session, "Hit any key")) {
              session.Log().WaitQuiet(50ms);
              session.Press(Key::kSpace);
              pressed[*it] = true;
            }
            if (session.LitItem() == 1) {
              // erase returns the element after the removed one, so the iterator must not be
              // advanced as well.
              it = starting.erase(it);
            } else {
              ++it;
            }
          }
        }
        std::this_thread::sleep_for(2s);
        // JSON object keys are strings, so the count is turned into text.
        json& level = results["memory_kib"][subject.id][std::to_string(count)];
        json& private_level = results["memory_private_kib"][subject.id][std::to_string(count)];
        for (auto& session : sessions) {
          const std::optional<pid_t> pid = session->ProgramPid();
          if (!pid) continue;
          // The two readings are added independently and missing ones are skipped, so either list
          // may be shorter than the number of instances.
          if (const std::optional<int64_t> pss = ReadPssKib(*pid)) level.push_back(*pss);
          if (const std::optional<int64_t> own = ReadPrivateKib(*pid))
            private_level.push_back(*own);
        }
      } catch (const std::exception& error) {
        NoteFailure(results, subject, "memory at " + std::to_string(count), error);
      }
      // Each session kills its launcher, and the program goes with it; any that lingers is
      // ended by its pid, checked against its start time so no other process is hit.
      std::vector<std::pair<pid_t, int64_t>> started;
      // Runs after a failed start as well, being outside the try. The pids must be gathered before
      // the sessions are cleared, as it is the sessions that supply them.
      for (auto& session : sessions) {
        const std::optional<pid_t> pid = session->ProgramPid();
        if (!pid) continue;
        if (const std::optional<int64_t> since = ReadStartTime(*pid))
          started.emplace_back(*pid, *since);
      }
      sessions.clear();
      std::this_thread::sleep_for(500ms);
      for (const auto& [pid, since] : started) {
        // A process that is gone gives no start time and so does not match. State 'Z' is one that
        // has ended but has not been reaped, which is not a survivor.
        if (ReadStartTime(pid) == since && ReadState(pid) != 'Z') {
          kill(pid, SIGKILL);
          results["failures"].push_back(subject.name + ": an instance outlived its terminal");
        }
      }
    }
  }
}

}  // namespace bench
