/*
 * Runs the command runner against real child processes, with small shell scripts in a scratch
 * directory standing in as the interpreter. A script reports back through its output or through
 * files it writes beside itself, named from "$0". The output doubles collect bytes and can act on
 * the first ones from inside the runner's wait, while the terminal double logs the handover calls.
 * The safe points object is shared between the fixture, the runner and the interrupting output,
 * which is how a test ends a running command.
 */
#include "host/posix_command_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pc/clock.h"
#include "pc/command_line.h"
#include "pc/run_time_error.h"
#include "support/null_display.h"
#include "support/test_safe_points.h"

namespace host {
namespace {

using namespace pc;  // NOLINT(google-build-using-namespace): the PC vocabulary throughout

namespace fs = std::filesystem;

class RecordingOutput final : public CommandOutput {
 public:
  void Write(std::string_view bytes) override { text += bytes; }
  std::string text;
};

// Members are initialised in the order declared, so the clock and display must stay ahead of the
// adapter that is built from them.
struct VideoHost {
  InstantClock clock;
  testing_support::NullDisplay display;
  VideoAdapter video{clock, display};
};

// Both calls go into one list, so a test checks their order as well as their number.
class RecordingTerminal final : public TerminalHandover {
 public:
  void ReleaseTerminal(int row, int column) override {
    events.push_back("release " + std::to_string(row) + "," + std::to_string(column));
  }
  void ReclaimTerminal() override { events.emplace_back("reclaim"); }
  std::vector<std::string> events;
};

// A scratch directory holding stub interpreters written by the tests.
class PosixCommandRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
    // name of the directory made.
    std::string pattern = (fs::temp_directory_path() / "career-runner-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::string WriteStub(std::string_view name, std::string_view script) {
    const fs::path path = directory_ / name;
    // The stream is a temporary that closes at the end of this statement. The script is then fully
    // written and no longer open for writing, which matters because Linux refuses to exec a file
    // that is (ETXTBSY).
    std::ofstream(path) << "#!/bin/sh\n" << script;
    ::chmod(path.c_str(), 0755);
    return path.string();
  }
  std::string Path(std::string_view name) const { return (directory_ / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  }

  // Gives 0 when the run returns normally, so a test expecting an error number also fails if
  // nothing was thrown.
  static int16_t StartError(PosixCommandRunner& runner) {
    RecordingOutput output;
    try {
      runner.RunCommand("true", output);
    } catch (const RunTimeError& error) {
      return error.Number();
    }
    return 0;
  }

  fs::path directory_;
  RecordingTerminal terminal_;
  testing_support::TestSafePoints signals_;
};

TEST(ChooseInterpreter, ComspecThenShellThenBinSh) {
  EXPECT_EQ(ChooseInterpreter("/opt/command", "/bin/zsh"), "/opt/command");
  EXPECT_EQ(ChooseInterpreter(nullptr, "/bin/zsh"), "/bin/zsh");
  EXPECT_EQ(ChooseInterpreter("", "/bin/zsh"), "/bin/zsh");
  EXPECT_EQ(ChooseInterpreter(nullptr, nullptr), "/bin/sh");
  EXPECT_EQ(ChooseInterpreter("", ""), "/bin/sh");
}

TEST(StartFailureError, MapsErrnoToTheDosErrorNumbers) {
  EXPECT_EQ(StartFailureError(ENOENT), kFileNotFound);
  EXPECT_EQ(StartFailureError(ENOTDIR), kFileNotFound);
  EXPECT_EQ(StartFailureError(EACCES), kPermissionDenied);
  EXPECT_EQ(StartFailureError(EPERM), kPermissionDenied);
  EXPECT_EQ(StartFailureError(ENOMEM), kOutOfMemory);
  // ENOEXEC and E2BIG have no case of their own and reach the default of the switch.
  EXPECT_EQ(StartFailureError(ENOEXEC), kIllegalFunctionCall);
  EXPECT_EQ(StartFailureError(E2BIG), kIllegalFunctionCall);
}

TEST_F(PosixCommandRunnerTest, InterpreterGetsTheSwitchAndTheCommandLineWithNullInput) {
  // printf repeats its format for each argument, giving one line apiece. The quotes in the
  // expected text show that the command line arrives as a single argument, not yet parsed. The cat
  // ends at once only because standard input is /dev/null.
  const std::string stub = WriteStub("interpreter",
                                     "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                                     "cat > \"$0.input\"\n");
  PosixCommandRunner runner(stub, "COMSPEC", terminal_, signals_);
  RecordingOutput output;
  runner.RunCommand("lp 'asc$.dat'", output);
  EXPECT_EQ(Contents(stub + ".args"), "-c\nlp 'asc$.dat'\n");
  EXPECT_EQ(Contents(stub + ".input"), "");
  EXPECT_TRUE(terminal_.events.empty());
}

TEST_F(PosixCommandRunnerTest, StandardOutputAndErrorBothArriveInTheOrderWritten) {
  // Both streams are duplicates of one pipe's write end, which is what keeps the order; with a
  // pipe for each, the order between them would be lost.
  const std::string stub = WriteStub("interpreter",
                                     "printf 'out one\\n'\n"
                                     "printf 'err two\\n' >&2\n"
                                     "printf 'out three'\n");
  PosixCommandRunner runner(stub, "COMSPEC", terminal_, signals_);
  RecordingOutput output;
  runner.RunCommand("anything", output);
  EXPECT_EQ(output.text, "out one\nerr two\nout three");
}

// Creates a file when the first output arrives; the stub waits for it before writing more.
class SignallingOutput final : public CommandOutput {
 public:
  explicit SignallingOutput(std::string marker) : marker_(std::move(marker)) {}
  void Write(std::string_view bytes) override {
    // The braces matter: with parentheses this would declare a local stream named marker_ and
    // create no file. The temporary makes the file and closes at once.
    if (text.empty()) std::ofstream{marker_};
    text += bytes;
  }
  std::string text;

 private:
  std::string marker_;
};

TEST_F(PosixCommandRunnerTest, OutputIsDeliveredWhileTheCommandStillRuns) {
  // The script waits for the marker for at most 500 sleeps of 0.01 s, about five seconds. If
  // output were held back until the command ended, the marker would come too late and the test
  // would fail with "too late" instead of hanging.
  const std::string stub =
      WriteStub("interpreter",
                "printf 'first '\n"
                "tries=0\n"
                "while [ ! -e \"$0.seen\" ] && [ $tries -lt 500 ]; do\n"
                "  sleep 0.01; tries=$((tries + 1))\n"
                "done\n"
                "if [ -e \"$0.seen\" ]; then printf 'then more'; else printf 'too late'; fi\n");
  PosixCommandRunner runner(stub, "COMSPEC", terminal_, signals_);
  SignallingOutput output(stub + ".seen");
  runner.RunCommand("anything", output);
  EXPECT_EQ(output.text, "first then more");
}

TEST_F(PosixCommandRunnerTest, QuotedFileNameReachesTheCommandUnchangedThroughARealShell) {
  // The stub stands in for the print command and evaluates the line as the interpreter would.
  const std::string stub = WriteStub("interpreter",
                                     "lp() { printf '[%s]' \"$@\"; }\n"
                                     "eval \"$2\"\n");
  PosixCommandRunner runner(stub, "COMSPEC", terminal_, signals_);
  RecordingOutput output;
  runner.RunCommand(PrintCommandLine("it's $(echo x) `id`;.dat"), output);
  EXPECT_EQ(output.text, "[it's $(echo x) `id`;.dat]");
}

TEST_F(PosixCommandRunnerTest, FailingCommandIsNoError) {
  // The runner reaps the child but does not look at its exit status; only a failure to start is
  // thrown.
  const std::string stub = WriteStub("interpreter", "echo 'lp: no such file' >&2\nexit 1\n");
  PosixCommandRunner runner(stub, "COMSPEC", terminal_, signals_);
  RecordingOutput output;
  EXPECT_NO_THROW(runner.RunCommand("lp 'asc$.dat'", output));
  EXPECT_EQ(output.text, "lp: no such file\n");
}

TEST_F(PosixCommandRunnerTest, MissingInterpreterIsError53) {
  // The child's execvp fails with ENOENT, which reaches the parent through the error pipe and is
  // thrown there.
  PosixCommandRunner runner(Path("no-such-interpreter"), "COMSPEC", terminal_, signals_);
  EXPECT_EQ(StartError(runner), kFileNotFound);
}

TEST_F(PosixCommandRunnerTest, DirectoryAsInterpreterIsError70) {
  // Exec refuses a directory whatever the user, unlike a file without execute permission.
  PosixCommandRunner runner(directory_.string(), "COMSPEC", terminal_, signals_);
  EXPECT_EQ(StartError(runner), kPermissionDenied);
}

TEST_F(PosixCommandRunnerTest, StartFailureNamesTheInterpreterAndItsVariable) {
  PosixCommandRunner runner(Path("no-such-interpreter"), "COMSPEC", terminal_, signals_);
  RecordingOutput output;
  try {
    runner.RunCommand("true", output);
    // Without this, a run that threw nothing would pass the test unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Error 53: file not found in " + Path("no-such-interpreter") + " (COMSPEC)");
  }
}

// True once the process whose id a stand-in wrote to `pid_file` has ended, whether or not
// whoever inherited it has reaped it yet.
bool Gone(const std::string& pid_file) {
  std::ifstream in(pid_file);
  pid_t pid = 0;
  // A pid file that is missing or still empty counts as not gone, so EndsSoon keeps trying. Zero
  // and negative ids must not reach kill, which takes them as process groups.
  if (!(in >> pid) || pid <= 0) return false;
  // Signal 0 only asks whether the process exists. A zombie still does, so its state is read from
  // /proc below.
  if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The command name stands in parentheses and may itself contain one, so the last is searched
  // for. In "4242 (sleep) Z 1" the text from there begins ") Z", the state of a zombie.
  const size_t after_name = line.rfind(')');
  return after_name != std::string::npos && line.compare(after_name, 3, ") Z") == 0;
}

// A killed process takes a moment to end; never long.
bool EndsSoon(const std::string& pid_file) {
  // 1000 tries 5 ms apart give up after about five seconds.
  for (int tries = 0; tries < 1000; ++tries) {
    if (Gone(pid_file)) return true;
    ::usleep(5000);
  }
  return false;
}

TEST_F(PosixCommandRunnerTest, CommandRunsInASessionOfItsOwnWithoutATerminal) {
  // The sed removes everything through the name's closing parenthesis, so the fields left start at
  // the state: $1 state, $2 parent, $3 process group, $4 session. Opening /dev/tty fails in a
  // process with no controlling terminal.
  const std::string stub =
      WriteStub("interpreter",
                "set -- $(cat /proc/$$/stat | sed 's/.*) //')\n"
                "echo \"session $4\"\n"
                "if (echo > /dev/tty) 2>/dev/null; then echo tty; else echo no tty; fi\n");
  PosixCommandRunner runner(stub, "COMSPEC", terminal_, signals_);
  RecordingOutput output;
  runner.RunCommand("anything", output);
  EXPECT_NE(output.text.find("no tty"), std::string::npos) << output.text;
  // The newline keeps session 12 from matching 123.
  EXPECT_EQ(output.text.find("session " + std::to_string(::getsid(0)) + "\n"), std::string::npos)
      << output.text;
}

// Notes an interruption as soon as the command's first output arrives.
class InterruptingOutput final : public CommandOutput {
 public:
  // The signals must be the same object the runner was given. The runner calls Write from its wait
  // just before it asks the safe points, so the interruption noted here can be acted on in the
  // same pass.
  InterruptingOutput(testing_support::TestSafePoints& signals, CommandInterruption interruption)
      : signals_(signals), interruption_(interruption) {}
  void Write(std::string_view bytes) override {
    if (text.empty()) signals_.Note(interruption_);
    text += bytes;
  }
  std::string text;

 private:
  testing_support::TestSafePoints& signals_;
  CommandInterruption interruption_;
};

TEST_F(PosixCommandRunnerTest, AnInterruptionEndsACommandThatWouldRunOnAndOn) {
  for (const CommandInterruption interruption :
       {CommandInterruption::kEndCommand, CommandInterruption::kEndCommandThenProgram}) {
    // Both pid files are written before "started", so they exist by the time the output raises the
    // interruption. Without it, the script would wait a full minute for the sleep.
    const std::string stub = WriteStub("interpreter",
                                       "echo $$ > \"$0.pid\"\n"
                                       "sleep 60 &\n"
                                       "echo $! > \"$0.child.pid\"\n"
                                       "echo started\n"
                                       "wait\n");
    PosixCommandRunner runner(stub, "COMSPEC", terminal_, signals_);
    InterruptingOutput output(signals_, interruption);
    runner.RunCommand("anything", output);
    EXPECT_EQ(output.text, "started\n");
    // The runner returns only after reaping the interpreter, so this holds at once. The sleep is
    // not the runner's child and is reaped elsewhere, hence the patience in the next check.
    EXPECT_TRUE(Gone(stub + ".pid")) << "the interpreter has ended when the run returns";
    EXPECT_TRUE(EndsSoon(stub + ".child.pid")) << "the whole group is ended";
  }
}

TEST_F(PosixCommandRunnerTest, AChildLeftHoldingTheOutputDoesNotHoldUpTheReturn) {
  // The sleep inherits the pipe's write end, so end of file would not come for a minute. The
  // runner must return on the interpreter's exit instead, and since nobody asked the command to
  // end, it sends the group no signal.
  const std::string stub = WriteStub("interpreter",
                                     "sleep 60 &\n"
                                     "echo $! > \"$0.child.pid\"\n"
                                     "echo done\n");
  PosixCommandRunner runner(stub, "COMSPEC", terminal_, signals_);
  RecordingOutput output;
  runner.RunCommand("anything", output);
  EXPECT_EQ(output.text, "done\n");
  std::ifstream in(stub + ".child.pid");
  pid_t child = 0;
  in >> child;
  EXPECT_EQ(::kill(child, 0), 0) << "left running, as the command left it";
  ::kill(child, SIGKILL);
}

TEST_F(PosixCommandRunnerTest, InteractiveRunHandsOverTheTerminalAtTheCursorAndTakesItBack) {
  const std::string stub = WriteStub("interpreter", "printf '%s\\n' \"$#\" > \"$0.args\"\n");
  PosixCommandRunner runner(stub, "COMSPEC", terminal_, signals_);
  VideoHost video_host;
  // The runner adds 1 to the row and column of Cursor(), so the expected "release 24,1" comes from
  // a cursor at row 23, column 0.
  video_host.video.SetCursorPosition(24, 1);
  runner.FollowCursorOf(video_host.video);
  runner.RunInteractive();
  EXPECT_EQ(Contents(stub + ".args"), "0\n");
  EXPECT_EQ(terminal_.events, (std::vector<std::string>{"release 24,1", "reclaim"}));
}

// The ignored signals of a process as /proc reports them: bit n - 1 for signal n.
uint64_t IgnoredSignals(const std::string& status_copy) {
  std::istringstream lines(status_copy);
  for (std::string line; std::getline(lines, line);) {
    // stoull skips the tab after the label and reads the rest as hexadecimal.
    if (line.rfind("SigIgn:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
  }
  return 0;
}

// SIGINT is 2, so its bit is found by shifting right once: a mask of 0x2 gives 1.
bool Ignores(uint64_t mask, int signal_number) {
  return (mask >> (signal_number - 1) & 1) != 0;
}

TEST_F(PosixCommandRunnerTest, ProgramIgnoresJobSignalsWhileTheInteractiveChildKeepsDefaults) {
  if (!fs::exists("/proc/self/status")) GTEST_SKIP() << "needs /proc";
  // The script has to copy both status files while it runs, since the program's own signal actions
  // are restored before RunInteractive returns. $PPID is the test process, which forks the
  // interpreter directly. Ignored signals stay ignored across exec, so the child has defaults only
  // because it resets them first.
  const std::string stub = WriteStub("interpreter",
                                     "cat /proc/$$/status > \"$0.child\"\n"
                                     "cat /proc/$PPID/status > \"$0.parent\"\n");
  PosixCommandRunner runner(stub, "COMSPEC", terminal_, signals_);
  struct sigaction before {};
  ::sigaction(SIGINT, nullptr, &before);
  runner.RunInteractive();
  const uint64_t child = IgnoredSignals(Contents(stub + ".child"));
  const uint64_t parent = IgnoredSignals(Contents(stub + ".parent"));
  for (const int signal_number : {SIGINT, SIGQUIT, SIGTSTP}) {
    EXPECT_TRUE(Ignores(parent, signal_number)) << signal_number;
    EXPECT_FALSE(Ignores(child, signal_number)) << signal_number;
  }
  struct sigaction after {};
  ::sigaction(SIGINT, nullptr, &after);
  // The saved action is back in place after the run.
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(PosixCommandRunnerTest, InteractiveStartFailureStillTakesTheTerminalBack) {
  // No adapter is attached here, so the cursor is a default CursorState and the release is at 1,1.
  // The exception leaves RunInteractive through the destructors of its guards, which restore the
  // signals and then reclaim the terminal.
  PosixCommandRunner runner(Path("no-such-interpreter"), "COMSPEC", terminal_, signals_);
  try {
    runner.RunInteractive();
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), kFileNotFound);
  }
  EXPECT_EQ(terminal_.events, (std::vector<std::string>{"release 1,1", "reclaim"}));
  struct sigaction now {};
  ::sigaction(SIGTSTP, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace host
