// A flood of input far beyond the type-ahead, as a large paste or mouse reports a terminal
// sends unasked: the program reads the terminal as the input comes, keeps what fits and drops
// the rest with the bell, so the interrupt character, the quit character and a hang-up that
// follow it are acted on at once, and the terminal comes back as it was. During a print that
// runs on, Ctrl-C after the flood ends the print.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include "e2e/career_fixtures.h"
#include "e2e/program_tour.h"
#include "e2e/pty_session.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Generous for a loaded machine; the time itself is printed, not asserted on.
constexpr std::chrono::milliseconds kEndsWithin{2'000};
constexpr size_t kPasteBytes = 64 * 1024;

enum class Ending { kInterruptCharacter, kQuitCharacter, kHangUp };

struct Flood {
  Place place;
  Ending ending;
};

void PrintTo(const Flood& flood, std::ostream* out) {
  *out << PlaceName(flood.place)
       << (flood.ending == Ending::kInterruptCharacter ? "ThenCtrlC"
           : flood.ending == Ending::kQuitCharacter    ? "ThenCtrlBackslash"
                                                       : "ThenHangUp");
}

int SignalOf(Ending ending) {
  switch (ending) {
    case Ending::kInterruptCharacter:
      return SIGINT;
    case Ending::kQuitCharacter:
      return SIGQUIT;
    case Ending::kHangUp:
      return SIGHUP;
  }
  return 0;
}

// Keys that meet no edge, where the screens beep on their own, whichever of them the type-ahead
// keeps: it keeps what fits as the paste arrives, which on a busy machine is several stretches of
// it, not its first keys alone. Down wraps round the menus; in the browser Home and End always
// have somewhere to go (Right and Left would not: a stretch kept from the middle can bring two
// Lefts together at the first column, and the browser beeps there).
std::string PastedKeys(Place place, size_t bytes) {
  const std::string key = place == Place::kBrowser ? std::string(kEndKey) + std::string(kHomeKey)
                                                   : std::string(kDownKey);
  std::string keys;
  while (keys.size() + key.size() <= bytes) keys += key;
  return keys;
}

long Milliseconds(Clock::duration duration) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

class FloodOfKeys : public ::testing::TestWithParam<Flood> {};

// Polls, as the print's stand-in leaves no mark on the screen when it ends.
::testing::AssertionResult PrintEndsWithin(const std::filesystem::path& stubs,
                                           std::chrono::milliseconds deadline) {
  const int pid = StandInPid(stubs);
  const Clock::time_point give_up = Clock::now() + deadline;
  while (!ProcessGone(pid)) {
    if (Clock::now() > give_up) return ::testing::AssertionFailure() << "the print runs on";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return ::testing::AssertionSuccess();
}

TEST_P(FloodOfKeys, EndsAtOnceAfterItWithTheTerminalRestoredAndOneBell) {
  const Flood flood = GetParam();
  TemporaryDirectory directory;
  TemporaryDirectory stubs;
  CopySampleResume(directory.Path());
  PtySession session(CareerReaderWithStandInInterpreter(directory.Path(), stubs.Path()));
  ASSERT_TRUE(Reach(session, flood.place));
  const size_t output_before = session.RawOutput().size();

  const Clock::time_point pasting = Clock::now();
  session.SendKeys(PastedKeys(flood.place, kPasteBytes));
  const Clock::time_point pasted = Clock::now();
  if (flood.ending == Ending::kInterruptCharacter) session.SendKeys("\x03");
  if (flood.ending == Ending::kQuitCharacter) session.SendKeys("\x1c");
  if (flood.ending == Ending::kHangUp) session.HangUp();
  if (flood.place == Place::kPrint && flood.ending != Ending::kHangUp) {
    // Ctrl-C or Ctrl-\ ends the print, and the program goes on.
    ASSERT_TRUE(PrintEndsWithin(stubs.Path(), kEndsWithin));
    const Clock::time_point print_ended = Clock::now();
    EXPECT_TRUE(session.WaitForScreen("the main menu",
                                      [](const Screen& s) { return MainMenuItem(s) != 0; }));
    session.SendSignal(SIGTERM);
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
    std::printf("%zu KiB pasted in %ld ms; the print ended %ld ms after the key\n",
                kPasteBytes / 1024, Milliseconds(pasted - pasting),
                Milliseconds(print_ended - pasted));
    return;
  }
  ASSERT_TRUE(session.WaitForExit(kEndsWithin));
  const Clock::time_point ended = Clock::now();

  const ExitStatus status = *session.Exit();
  EXPECT_TRUE(!status.exited && status.signal == SignalOf(flood.ending) && !status.core_dumped)
      << status.Describe();
  if (flood.ending != Ending::kHangUp) {
    EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
  }
  const std::string output = session.RawOutput().substr(output_before);
  const auto bells = std::count(output.begin(), output.end(), '\a');
  // One overflow, one bell, however many keys it dropped; the keys pasted beep at nothing.
  EXPECT_EQ(bells, 1);
  std::printf("%zu KiB pasted in %ld ms; ended %ld ms after the %s; %ld bell(s)\n",
              kPasteBytes / 1024, Milliseconds(pasted - pasting), Milliseconds(ended - pasted),
              flood.ending == Ending::kHangUp ? "hang-up" : "key", static_cast<long>(bells));
}

INSTANTIATE_TEST_SUITE_P(Pasted, FloodOfKeys,
                         ::testing::Values(Flood{Place::kMainMenu, Ending::kInterruptCharacter},
                                           Flood{Place::kMainMenu, Ending::kQuitCharacter},
                                           Flood{Place::kMainMenu, Ending::kHangUp},
                                           Flood{Place::kBrowser, Ending::kInterruptCharacter},
                                           Flood{Place::kPrint, Ending::kInterruptCharacter},
                                           Flood{Place::kPrint, Ending::kHangUp}),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
