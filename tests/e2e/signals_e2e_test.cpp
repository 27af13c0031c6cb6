// Every signal that ends the program, sent where it waits: the terminal is restored first (its
// modes exactly as before, the alternate screen left, the cursor shown), then the program ends
// by that signal's default action, with no core file and nothing else written in the resume's
// directory. Every run of a table goes at once, each program in its own terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "e2e/career_fixtures.h"
#include "e2e/program_tour.h"
#include "e2e/pty_session.h"

namespace e2e {
namespace {

struct NamedSignal {
  int number;
  std::string name;
};

// Every signal whose default action ends the process, the crash signals apart (they restore in
// their handler and are not sent from outside).
std::vector<NamedSignal> EndingSignals() {
  std::vector<NamedSignal> signals = {
      {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"},     {SIGTERM, "SIGTERM"},
      {SIGHUP, "SIGHUP"},   {SIGPIPE, "SIGPIPE"},     {SIGALRM, "SIGALRM"},
      {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"},     {SIGVTALRM, "SIGVTALRM"},
      {SIGPROF, "SIGPROF"}, {SIGXCPU, "SIGXCPU"},     {SIGXFSZ, "SIGXFSZ"},
      {SIGPWR, "SIGPWR"},   {SIGSTKFLT, "SIGSTKFLT"}, {SIGPOLL, "SIGPOLL"},
  };
  // The C library keeps the kernel's signal 32 for itself and refuses to handle it; from outside
  // it ends a process like any real-time signal.
  signals.push_back({32, "Signal32"});
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
    signals.push_back({number, "SIGRTMIN+" + std::to_string(number - SIGRTMIN)});
  return signals;
}

// With core files allowed, so that a signal whose default action dumps core would leave one.
SessionOptions WithCoreFilesAllowed(SessionOptions options) {
  std::vector<std::string> command = {"/bin/sh", "-c",
                                      "ulimit -c unlimited 2>/dev/null; exec \"$0\""};
  command.insert(command.end(), options.command.begin(), options.command.end());
  options.command = command;
  return options;
}

struct ProgramRun {
  std::string what;
  int signal_number = 0;
  TemporaryDirectory resume;
  TemporaryDirectory stubs;
  std::string listing_before;
  std::unique_ptr<PtySession> session;

  // With core files allowed unless told otherwise, so that a core would show.
  void Start(bool cores_allowed = true) {
    CopySampleResume(resume.Path());
    listing_before = DirectoryListing(resume.Path());
    SessionOptions options = CareerReaderWithStandInInterpreter(resume.Path(), stubs.Path());
    session = std::make_unique<PtySession>(cores_allowed ? WithCoreFilesAllowed(options) : options);
  }
};

// Killed by `signal_number`, no core, the terminal and the resume's directory as before.
void ExpectEndedByAndRestored(ProgramRun& run, int signal_number, bool modes_readable = true) {
  SCOPED_TRACE(run.what);
  ASSERT_TRUE(run.session->WaitForExit());
  const ExitStatus status = *run.session->Exit();
  EXPECT_TRUE(!status.exited && status.signal == signal_number && !status.core_dumped)
      << status.Describe();
  if (modes_readable) {
    EXPECT_TRUE(SameModes(run.session->ModesBefore(), run.session->ModesNow()));
  }
  EXPECT_EQ(DirectoryListing(run.resume.Path()), run.listing_before);
}

// Starts every run and takes it to `place` at once, each in a thread of its own, then does `what`
// to it there. Each starts in its own thread, so that the time from its start to `what` does not
// grow with the number of runs: started one after another, the first of fifty were past the
// second-long start-up pause before the last had begun.
void AtOnce(std::vector<std::unique_ptr<ProgramRun>>& runs, const std::vector<Place>& places,
            const std::function<void(ProgramRun&)>& what) {
  std::vector<::testing::AssertionResult> reached(runs.size(), ::testing::AssertionSuccess());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < runs.size(); ++i) {
    threads.emplace_back([&, i] {
      try {
        runs[i]->Start();
      } catch (const std::exception& error) {
        reached[i] = ::testing::AssertionFailure() << "could not start: " << error.what();
        return;
      }
      reached[i] = Reach(*runs[i]->session, places[i]);
      if (reached[i]) what(*runs[i]);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < runs.size(); ++i) EXPECT_TRUE(reached[i]) << runs[i]->what;
}

class EveryEndingSignal : public ::testing::TestWithParam<Place> {};

TEST_P(EveryEndingSignal, RestoresTheTerminalThenEndsTheProgramByIt) {
  const Place place = GetParam();
  std::vector<std::unique_ptr<ProgramRun>> runs;
  for (const NamedSignal& signal : EndingSignals()) {
    runs.push_back(std::make_unique<ProgramRun>());
    runs.back()->what = signal.name + " at " + PlaceName(place);
    runs.back()->signal_number = signal.number;
  }
  AtOnce(runs, std::vector<Place>(runs.size(), place),
         [](ProgramRun& run) { run.session->SendSignal(run.signal_number); });
  for (auto& run : runs) {
    if (run->session == nullptr) continue;  // AtOnce said why
    ExpectEndedByAndRestored(*run, run->signal_number);
    if (place == Place::kStartUpPause) {
      EXPECT_FALSE(run->session->EverEnteredAlternateScreen()) << run->what;
      EXPECT_EQ(run->session->RawOutput(), "") << run->what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(At, EveryEndingSignal,
                         ::testing::Values(Place::kStartUpPause, Place::kMainMenu, Place::kBrowser),
                         [](const ::testing::TestParamInfo<Place>& test) {
                           return PlaceName(test.param);
                         });

// The terminal's input can be gone between the check that saw it and the read after it, as the
// interrupt, quit and suspend characters empty the input queue when they raise their signal (a
// stand-in loaded into the program empties it there on cue). The read must not then wait for
// more input: the signal that comes next ends the program at once, as anywhere else.
TEST(InputGoneBeforeItsRead, SignalThatFollowsStillEndsTheProgram) {
  ProgramRun run;
  run.what = "SIGINT after the input the program polled was emptied";
  TemporaryDirectory marks;
  const std::filesystem::path cue = marks.Path() / "empty";
  CopySampleResume(run.resume.Path());
  run.listing_before = DirectoryListing(run.resume.Path());
  SessionOptions options = CareerReaderIn(run.resume.Path());
  const char* asan_options = std::getenv("ASAN_OPTIONS");
  options.extra_environment = {
      "LD_PRELOAD=" CAREER_EMPTIED_INPUT, "CAREER_TEST_EMPTY_INPUT=" + cue.string(),
      // A sanitizer's run-time otherwise insists on being loaded first.
      std::string("ASAN_OPTIONS=") + (asan_options != nullptr ? asan_options : "") +
          ":verify_asan_link_order=0"};
  run.session = std::make_unique<PtySession>(options);
  ASSERT_TRUE(ReachMainMenu(*run.session));
  std::ofstream{cue};
  run.session->SendKeys(kDownKey);
  const std::filesystem::path emptied = cue.string() + ".emptied";
  const auto give_up = std::chrono::steady_clock::now() + kDefaultDeadline;
  while (!std::filesystem::exists(emptied) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(std::filesystem::exists(emptied)) << "the stand-in never emptied the input";
  run.session->SendSignal(SIGINT);
  ExpectEndedByAndRestored(run, SIGINT);
}

// Signal 33, which the C library keeps for its threads, is the library's own: sent from another
// process it is ignored, and the program goes on as before.
TEST(SignalKeptByTheCLibrary, ThirtyThreeFromOutsideLeavesTheProgramRunning) {
  ProgramRun run;
  run.Start();
  ASSERT_TRUE(Reach(*run.session, Place::kMainMenu));
  run.session->SendSignal(33);
  run.session->SendKeys(kDownKey);
  ASSERT_TRUE(WaitForMainMenuOn(*run.session, 2));
  run.session->SendSignal(SIGTERM);
  ExpectEndedByAndRestored(run, SIGTERM);
}

// A crash signal from outside takes the crash path: restored by the handler itself, then the
// signal's previous action (the default ends the program by it; a sanitizer's handler reports
// and exits).
TEST(CrashSignals, RestoreTheTerminalFromTheirHandler) {
  const std::vector<NamedSignal> crashes = {
      {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"},
      {SIGABRT, "SIGABRT"}, {SIGTRAP, "SIGTRAP"}, {SIGSYS, "SIGSYS"}};
  std::vector<std::unique_ptr<ProgramRun>> runs;
  for (const NamedSignal& signal : crashes) {
    runs.push_back(std::make_unique<ProgramRun>());
    runs.back()->what = signal.name;
    runs.back()->signal_number = signal.number;
    runs.back()->Start(false);
  }
  AtOnce(runs, std::vector<Place>(runs.size(), Place::kMainMenu),
         [](ProgramRun& run) { run.session->SendSignal(run.signal_number); });
  for (auto& run : runs) {
    SCOPED_TRACE(run->what);
    ASSERT_TRUE(run->session->WaitForExit());
    const ExitStatus status = *run->session->Exit();
    EXPECT_TRUE((!status.exited && status.signal == run->signal_number) ||
                (status.exited && status.code != 0))
        << status.Describe();
    EXPECT_TRUE(SameModes(run->session->ModesBefore(), run->session->ModesNow()));
  }
}

const Place kEveryPlace[] = {Place::kStartUpPause, Place::kNoticeGrowing,  Place::kMainMenu,
                             Place::kSubmenu,      Place::kSectionCascade, Place::kHelp,
                             Place::kBrowser,      Place::kPrint,          Place::kShell};

enum class Ending { kSigterm, kSighup, kHangUp };

void PrintTo(Ending ending, std::ostream* out) {
  *out << (ending == Ending::kSigterm  ? "Sigterm"
           : ending == Ending::kSighup ? "Sighup"
                                       : "HangUp");
}

class EndedEverywhere : public ::testing::TestWithParam<Ending> {};

// A print command or interactive interpreter running meanwhile is ended first.
TEST_P(EndedEverywhere, RestoresTheTerminalAndLeavesNoCommandRunning) {
  const Ending ending = GetParam();
  std::vector<std::unique_ptr<ProgramRun>> runs;
  for (const Place place : kEveryPlace) {
    runs.push_back(std::make_unique<ProgramRun>());
    runs.back()->what = PlaceName(place);
  }
  AtOnce(runs, std::vector<Place>(std::begin(kEveryPlace), std::end(kEveryPlace)),
         [ending](ProgramRun& run) {
           if (ending == Ending::kSigterm) run.session->SendSignal(SIGTERM);
           if (ending == Ending::kSighup) run.session->SendSignal(SIGHUP);
           if (ending == Ending::kHangUp) run.session->HangUp();
         });
  for (size_t i = 0; i < runs.size(); ++i) {
    ProgramRun& run = *runs[i];
    if (run.session == nullptr) continue;  // AtOnce said why
    ExpectEndedByAndRestored(run, ending == Ending::kSigterm ? SIGTERM : SIGHUP,
                             ending != Ending::kHangUp);
    if (kEveryPlace[i] == Place::kPrint || kEveryPlace[i] == Place::kShell) {
      EXPECT_TRUE(ProcessGone(StandInPid(run.stubs.Path()))) << run.what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(By, EndedEverywhere,
                         ::testing::Values(Ending::kSigterm, Ending::kSighup, Ending::kHangUp),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
