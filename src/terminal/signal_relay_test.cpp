/*
 * Drives a relay with real signals sent to the test process itself and checks what it notes, what
 * it installs and what it puts back. The tests install a relay, raise a signal or query the
 * kernel's current action, then compare the result with Take or with the state saved beforehand.
 * Signal actions belong to the whole process, so tests that set their own do so before Install and
 * restore the former ones after the relay is gone.
 */
#include "terminal/signal_relay.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace terminal {
namespace {

// Written inside a signal handler and read outside it, hence volatile sig_atomic_t.
volatile sig_atomic_t marker_ran = 0;
void Marker(int) {
  marker_ran = 1;
}

struct sigaction ActionOf(int signal_number) {
  struct sigaction action {};
  // A null new action makes this a pure query, so looking at a handler never changes it.
  sigaction(signal_number, nullptr, &action);
  return action;
}

TEST(SignalRelay, NotesEverySignalThatWouldEndTheProgramInsteadOfDying) {
  SignalRelay relay;
  ASSERT_TRUE(relay.Install(termios{}, -1));
  for (const int signal_number :
       {SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPWR, SIGSTKFLT,
        SIGPOLL, SIGRTMIN, SIGRTMAX, SIGQUIT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    raise(signal_number);
    // Taking inside the loop empties the note each round; as the first ending signal wins, a
    // leftover SIGUSR1 would otherwise be reported for SIGUSR2.
    EXPECT_EQ(relay.Take().leave, signal_number);
  }
}

// Signal 32 from outside, which the C library keeps for itself and will neither set nor raise.
TEST(SignalRelay, NotesTheSignalTheCLibraryKeepsForItselfAndPutsBackItsDefault) {
  constexpr int kKeptByTheLibrary = 32;
  {
    SignalRelay relay;
    ASSERT_TRUE(relay.Install(termios{}, -1));
    ASSERT_EQ(kill(getpid(), kKeptByTheLibrary), 0);
    EXPECT_EQ(relay.Take().leave, kKeptByTheLibrary);
  }
  // Released: the default action again, which would end this test; the child shows it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child inherits the signal actions, so under the default action kill ends it before _exit;
  // a normal exit with status 0 means some handler or an ignore was left behind.
  if (child == 0) {
    kill(getpid(), kKeptByTheLibrary);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == kKeptByTheLibrary) << status;
}

TEST(SignalRelay, CrashHandlersRunOnASignalStackOfTheirOwn) {
  SignalRelay relay;
  ASSERT_TRUE(relay.Install(termios{}, -1));
  stack_t stack{};
  ASSERT_EQ(sigaltstack(nullptr, &stack), 0);
  EXPECT_EQ(stack.ss_flags & SS_DISABLE, 0);
  EXPECT_GE(stack.ss_size, static_cast<size_t>(MINSIGSTKSZ));
  for (const int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    EXPECT_NE(ActionOf(signal_number).sa_flags & SA_ONSTACK, 0) << signal_number;
}

TEST(SignalRelay, ReleasePutsBackTheHandlersAndTheStackOfBefore) {
  struct sigaction marker {};
  marker.sa_handler = Marker;
  sigemptyset(&marker.sa_mask);
  struct sigaction before_usr1 {};
  struct sigaction before_segv {};
  sigaction(SIGUSR1, &marker, &before_usr1);
  sigaction(SIGSEGV, &marker, &before_segv);
  stack_t stack_before{};
  sigaltstack(nullptr, &stack_before);
  {
    SignalRelay relay;
    ASSERT_TRUE(relay.Install(termios{}, -1));
    EXPECT_NE(ActionOf(SIGUSR1).sa_handler, Marker);
    raise(SIGUSR1);  // noted, not yet acted on
    // Cleared after the raise, so only a delivery made by Release can set it to 1.
    marker_ran = 0;
    relay.Release();
    EXPECT_EQ(marker_ran, 1) << "the noted signal reaches the handler of before";
    EXPECT_EQ(ActionOf(SIGUSR1).sa_handler, Marker);
    EXPECT_EQ(ActionOf(SIGSEGV).sa_handler, Marker);
    stack_t stack_after{};
    sigaltstack(nullptr, &stack_after);
    EXPECT_EQ(stack_after.ss_sp, stack_before.ss_sp);
    EXPECT_EQ(stack_after.ss_flags, stack_before.ss_flags);
  }
  sigaction(SIGUSR1, &before_usr1, nullptr);
  sigaction(SIGSEGV, &before_segv, nullptr);
}

TEST(SignalRelay, ASignalIgnoredAtTheStartStaysIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction before {};
  sigaction(SIGHUP, &ignore, &before);
  {
    SignalRelay relay;
    ASSERT_TRUE(relay.Install(termios{}, -1));
    EXPECT_EQ(ActionOf(SIGHUP).sa_handler, SIG_IGN);
    // The kernel discards an ignored signal, so nothing is noted and leave stays 0.
    raise(SIGHUP);
    EXPECT_EQ(relay.Take().leave, 0);
  }
  sigaction(SIGHUP, &before, nullptr);
}

TEST(SignalRelay, AKeptSignalIsTakenAgainUntilActedOn) {
  struct sigaction marker {};
  marker.sa_handler = Marker;
  sigemptyset(&marker.sa_mask);
  struct sigaction before {};
  // Must precede Install: the relay hands the kept signal to this action at the end, and SIGTERM's
  // default would kill the test run.
  sigaction(SIGTERM, &marker, &before);
  {
    SignalRelay relay;
    ASSERT_TRUE(relay.Install(termios{}, -1));
    raise(SIGTERM);
    const NotedSignals noted = relay.Take();
    ASSERT_EQ(noted.leave, SIGTERM);
    relay.KeepForLater(noted.leave);
    EXPECT_EQ(relay.Take().leave, SIGTERM);
    EXPECT_EQ(relay.Take().leave, SIGTERM);
    // Cleared just before the relay's destructor runs, so the check below sees only the hand-over
    // made there.
    marker_ran = 0;
  }
  EXPECT_EQ(marker_ran, 1) << "still kept when the relay went, so handed on";
  sigaction(SIGTERM, &before, nullptr);
}

}  // namespace
}  // namespace terminal
