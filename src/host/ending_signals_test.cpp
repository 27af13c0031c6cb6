/*
 * Raises signals in its own process to check which ones the wait takes.
 */
#include "host/ending_signals.h"

#include <gtest/gtest.h>

namespace host {
namespace {

using std::chrono::milliseconds;

TEST(EndingSignalWait, AnEndingSignalWaitsForTheWaitAndAnIgnoredOneStaysIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  sigaction(SIGHUP, &ignore, &before);
  {
    const EndingSignalWait signals;
    EXPECT_EQ(signals.Wait(milliseconds(1)), std::nullopt);
    // Ignored before the wait was made, so it is left out of the set and discarded on arrival.
    raise(SIGHUP);
    EXPECT_EQ(signals.Wait(milliseconds(1)), std::nullopt);
    raise(SIGTERM);
    EXPECT_EQ(signals.Wait(milliseconds(10'000)), SIGTERM);
    EXPECT_EQ(signals.Wait(milliseconds(1)), std::nullopt);
  }
  sigaction(SIGHUP, &before, nullptr);
}

}  // namespace
}  // namespace host
