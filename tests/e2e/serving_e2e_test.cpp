// The resume served over SSH as docs/serving.md sets it up: a real sshd configured with the
// document's own sshd_config block (read from the document, the account, program and directory
// put in), whose ForceCommand runs the program in secure mode on the bundled sample through the
// login shell the document gives the account, reached with the ssh client in a terminal. The
// session's COMSPEC names a stand-in that leaves a marker file if it is ever run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/career_fixtures.h"
#include "e2e/program_tour.h"
#include "e2e/pty_session.h"
#include "e2e/serving_recipe.h"
#include "e2e/ssh_server.h"
#include "support/expected_screens.h"

namespace e2e {
namespace {

void WriteScript(const std::filesystem::path& path, std::string_view body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
}

std::string Contents(const std::filesystem::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// Every entry of a directory with its size, contents and modification time, so that any
// change to it shows.
std::map<std::string, std::string> Listing(const std::filesystem::path& directory) {
  std::map<std::string, std::string> listing;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    struct stat status {};
    ::lstat(entry.path().c_str(), &status);
    listing[entry.path().filename().string()] =
        std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_sec) + "." +
        std::to_string(status.st_mtim.tv_nsec) + " " + std::to_string(status.st_mode) + " " +
        (entry.is_regular_file() ? Contents(entry.path()) : std::string());
  }
  return listing;
}

// A process has ended once it is gone or a zombie waiting for sshd to collect it.
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const size_t close = text.rfind(')');
  return close == std::string::npos || text.substr(close + 2, 1) == "Z";
}

// The process running the built program whose environment holds `mark`, or none.
std::optional<pid_t> ProgramWithMark(const std::string& mark) {
  const std::filesystem::path program = std::filesystem::canonical(CAREER_BINARY);
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path() / "exe", error) != program) continue;
    const std::string environment = Contents(entry.path() / "environ");
    if (environment.find(std::string(1, '\0') + mark + '\0') != std::string::npos ||
        environment.starts_with(mark + '\0'))
      return static_cast<pid_t>(std::stol(name));
  }
  return std::nullopt;
}

constexpr std::string_view kCtrlC = "\x03";
constexpr std::string_view kCtrlBackslash = "\x1c";

// What is served: docs/serving.md's recipe as it stands, or changed in one way.
enum class Recipe {
  kAsWritten,
  kWithoutExec,    // as the document had it before: the login shell stays between
  kWithoutSecure,  // so that the stand-in's absence with --secure means something
};

class ServingEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    recipe_ = ReadServingRecipe(CAREER_SERVING_DOCUMENT);
    if (const std::optional<std::string> why = SshServer::WhyItCannotRun(recipe_.login_shell))
      GTEST_SKIP() << "sshd cannot run here: " << *why;
    stand_in_ = scratch_.Path() / "stand-in";
    marker_ = scratch_.Path() / "marker";
    WriteScript(stand_in_, "touch '" + marker_.string() + "'\n");
  }

  // Serves the bundled sample by the document's recipe, with the account's login shell the one
  // the document gives it. Every session's COMSPEC names the stand-in, and a mark in its
  // environment finds the program's process.
  void Serve(Recipe recipe = Recipe::kAsWritten) {
    std::vector<std::string> configuration =
        AsServedHere(recipe_, ServedHere{SshServer::Account(), CAREER_BINARY, CAREER_SAMPLE_DIR});
    if (recipe == Recipe::kWithoutExec)
      configuration = WithForceCommandChanged(configuration, "exec ", "");
    if (recipe == Recipe::kWithoutSecure)
      configuration = WithForceCommandChanged(configuration, " --secure", "");
    SshServerOptions options;
    options.configuration = configuration;
    options.login_shell = recipe_.login_shell;
    options.session_environment = {"COMSPEC=" + stand_in_.string(), Mark()};
    // The sanitizer build's program reports as the tests do.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name))
        options.session_environment.push_back(std::string(name) + "=" + value);
    }
    server_.emplace(std::move(options));
  }

  // The ssh client in a terminal of its own, logging in with a terminal for the session;
  // `environment` is sent along.
  void Connect(const std::vector<std::string>& client_options = {"-tt"},
               const std::vector<std::string>& environment = {},
               std::string term = "xterm-256color") {
    SessionOptions options;
    options.command = server_->ClientCommand(client_options, environment);
    options.working_directory = scratch_.Path();
    options.term = std::move(term);
    client_.emplace(std::move(options));
  }

  ::testing::AssertionResult WaitForMainMenuOn(int item) {
    return e2e::WaitForMainMenuOn(*client_, item);
  }
  ::testing::AssertionResult WaitForStartupNotice() {
    ::testing::AssertionResult shown = client_->WaitForScreen(
        "the start-up notice",
        [](const Screen& s) { return s.Text() == testing_support::StartupNoticePicture(); });
    return shown ? shown : shown << server_->Log();
  }
  void StartAtTheMainMenu() {
    ASSERT_TRUE(WaitForStartupNotice());
    client_->SendKeys(" ");
    ASSERT_TRUE(WaitForMainMenuOn(1));
  }
  void Press(std::string_view key, int times = 1) {
    for (int i = 0; i < times; ++i) client_->SendKeys(key);
  }
  // The reader's terminal as the program found it: the normal screen, the cursor shown.
  ::testing::AssertionResult ReadersTerminalCameBack() {
    const TerminalModes modes = client_->ModesNow();
    if (modes.alternate_screen || !modes.cursor_visible) {
      return ::testing::AssertionFailure()
             << (modes.alternate_screen ? "left in the alternate screen; " : "")
             << (modes.cursor_visible ? "" : "the cursor left hidden; ")
             << "the session wrote, last: " << ::testing::PrintToString(LastBytes(400));
    }
    return ::testing::AssertionSuccess();
  }
  std::string LastBytes(size_t count) const {
    const std::string raw = client_->RawOutput();
    return raw.substr(raw.size() > count ? raw.size() - count : 0);
  }
  std::string Mark() const { return "CAREER_SERVING_TEST=" + scratch_.Path().string(); }
  pid_t ProgramPid() const {
    const auto deadline = std::chrono::steady_clock::now() + kDefaultDeadline;
    for (;;) {
      if (const std::optional<pid_t> pid = ProgramWithMark(Mark())) return *pid;
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  ServingRecipe recipe_;
  TemporaryDirectory scratch_;
  std::filesystem::path stand_in_;
  std::filesystem::path marker_;
  std::optional<SshServer> server_;
  std::optional<PtySession> client_;
};

TEST_F(ServingEndToEnd, SecureSessionRefusesPrintAndShellAndExitsWithStatus0) {
  const auto before = Listing(CAREER_SAMPLE_DIR);
  Serve();
  Connect();
  StartAtTheMainMenu();
  struct Refused {
    int item;
    std::string_view message;
  };
  int on = 1;
  for (const Refused& refused : {Refused{3, "Printing is not available in this session."},
                                 Refused{6, "The DOS shell is not available in this session."}}) {
    Press(kDownKey, refused.item - on);
    Press(kEnterKey);
    ASSERT_TRUE(client_->WaitForScreen(std::string(refused.message), [&](const Screen& s) {
      return ScreenShows(s, refused.message) && ScreenShows(s, "Hit any key to continue...") &&
             s.At(11, 20).PcAttribute() == kWindowAttribute && !ScreenShows(s, "[ Main Menu ]");
    }));
    Press("x");
    ASSERT_TRUE(WaitForMainMenuOn(refused.item));
    on = refused.item;
  }
  Press(kDownKey);
  Press(kEnterKey);
  ASSERT_TRUE(client_->WaitForExit());
  ASSERT_TRUE(client_->Exit()->exited) << client_->Exit()->Describe();
  EXPECT_EQ(client_->Exit()->code, 0) << client_->Stderr() << server_->Log();
  EXPECT_FALSE(std::filesystem::exists(marker_));
  EXPECT_EQ(Listing(CAREER_SAMPLE_DIR), before);
}

// The stand-in does run where secure mode is off, so its absence above means something.
TEST_F(ServingEndToEnd, WithoutSecureModePrintRunsTheSessionsComspec) {
  Serve(Recipe::kWithoutSecure);
  Connect();
  StartAtTheMainMenu();
  Press(kDownKey, 2);
  Press(kEnterKey);
  ASSERT_TRUE(WaitForMainMenuOn(3));
  const auto deadline = std::chrono::steady_clock::now() + kDefaultDeadline;
  while (!std::filesystem::exists(marker_) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(marker_));
}

TEST_F(ServingEndToEnd, HangUpOfTheClientEndsTheProgramWithinASecond) {
  Serve();
  Connect();
  StartAtTheMainMenu();
  const pid_t program = ProgramPid();
  ASSERT_GT(program, 0) << "no process of the program carries the session's mark";
  ASSERT_FALSE(Ended(program));
  client_->SendSignal(SIGHUP);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!Ended(program) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(Ended(program)) << "the program outlived the connection by a second";
}

TEST_F(ServingEndToEnd, LoginWithoutATerminalGetsTheOneLineMessageAndAFailingStatus) {
  Serve();
  Connect({"-T"});
  ASSERT_TRUE(client_->WaitForExit());
  ASSERT_TRUE(client_->Exit()->exited) << client_->Exit()->Describe();
  EXPECT_EQ(client_->Exit()->code, 1);
  EXPECT_EQ(client_->Stderr(), "career-reader: standard input and output must be a terminal\n");
}

// Ctrl+C and Ctrl+\ at any moment give the reader's terminal back as it was, with the recipe as
// written and with the login shell left between (the recipe without exec): there the shell dies
// of a SIGQUIT at once, and sshd with it, before the program could restore the terminal, so a
// secure session takes Ctrl+\ as no signal at all.
struct Interruption {
  std::string name;
  std::string_view key;
  int after_milliseconds;  // after the key that closes the start-up notice
  Recipe recipe;
};

void PrintTo(const Interruption& interruption, std::ostream* out) {
  *out << interruption.name;
}

class ServingInterruption : public ServingEndToEnd,
                            public ::testing::WithParamInterface<Interruption> {};

TEST_P(ServingInterruption, ReadersTerminalComesBackEveryTime) {
  const Interruption& interruption = GetParam();
  Serve(interruption.recipe);
  Connect();
  ASSERT_TRUE(WaitForStartupNotice());
  client_->SendKeys(" ");
  std::this_thread::sleep_for(std::chrono::milliseconds(interruption.after_milliseconds));
  client_->SendKeys(interruption.key);
  if (interruption.key == kCtrlBackslash) {
    // No signal in a secure session: the reader is still at the menu, which still follows keys.
    ASSERT_TRUE(WaitForMainMenuOn(1));
    Press(kDownKey);
    ASSERT_TRUE(WaitForMainMenuOn(2));
    client_->SendKeys(kCtrlC);
  }
  ASSERT_TRUE(client_->WaitForExit()) << server_->Log();
  EXPECT_TRUE(ReadersTerminalCameBack());
}

std::vector<Interruption> EveryInterruption() {
  struct Key {
    const char* name;
    std::string_view bytes;
  };
  struct Way {
    const char* name;
    Recipe recipe;
  };
  std::vector<Interruption> all;
  for (const Way way :
       {Way{"AsWritten", Recipe::kAsWritten}, Way{"WithoutExec", Recipe::kWithoutExec}})
    for (const Key key : {Key{"CtrlBackslash", kCtrlBackslash}, Key{"CtrlC", kCtrlC}})
      for (const int after : {20, 100, 300, 1000}) {
        all.push_back(
            {std::string(way.name) + "_" + key.name + "_After" + std::to_string(after) + "ms",
             key.bytes, after, way.recipe});
      }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Moments, ServingInterruption, ::testing::ValuesIn(EveryInterruption()),
                         [](const ::testing::TestParamInfo<Interruption>& test) {
                           return test.param.name;
                         });

// The reader's wishes about colour reach the program through sshd (the recipe accepts them).
struct ReaderVariable {
  const char* name;
  std::string variable;
  bool (*shown)(const Screen&);
};

void PrintTo(const ReaderVariable& variable, std::ostream* out) {
  *out << variable.name;
}

class ServingReaderVariable : public ServingEndToEnd,
                              public ::testing::WithParamInterface<ReaderVariable> {};

TEST_P(ServingReaderVariable, ReachesTheProgram) {
  Serve();
  Connect({"-tt"}, {GetParam().variable});
  ASSERT_TRUE(client_->WaitForScreen(
      "the start-up notice, " + std::string(GetParam().name),
      [](const Screen& s) { return ScreenShows(s, "Hit any key to continue..."); }))
      << server_->Log();
  EXPECT_TRUE(GetParam().shown(client_->CurrentScreen()));
  client_->SendKeys(kCtrlC);
  ASSERT_TRUE(client_->WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(Colours, ServingReaderVariable,
                         ::testing::Values(ReaderVariable{"NoColor", "NO_COLOR=1", Colourless},
                                           ReaderVariable{"Truecolor", "COLORTERM=truecolor",
                                                          [](const Screen& s) {
                                                            return s.At(20, 23).background ==
                                                                   kRgbColour;
                                                          }}),
                         [](const ::testing::TestParamInfo<ReaderVariable>& test) {
                           return test.param.name;
                         });

// A reader whose terminal this machine has no description of: an xterm kind is shown as
// xterm-256color, said once before the screen opens; any TERM is repeated escaped.
TEST_F(ServingEndToEnd, AnXtermKindThisMachineLacksIsShownAsXterm256Color) {
  Serve();
  Connect({"-tt"}, {}, "xterm-nonesuch");
  ASSERT_TRUE(WaitForStartupNotice());
  const std::string raw = client_->RawOutput();
  const size_t notice = raw.find(
      "career-reader: this machine has no description of the terminal type \"xterm-nonesuch\" "
      "(TERM); it is shown as xterm-256color\r\n");
  ASSERT_NE(notice, std::string::npos) << ::testing::PrintToString(raw.substr(0, 400));
  EXPECT_LT(notice, raw.find("\x1b[?1049h")) << "said before the screen opens";
  client_->SendKeys(kCtrlC);
  ASSERT_TRUE(client_->WaitForExit());
  EXPECT_TRUE(ReadersTerminalCameBack());
}

TEST_F(ServingEndToEnd, AnUnknownTermIsRepeatedEscapedWithWhatToDo) {
  Serve();
  Connect({"-tt"}, {}, "\x1b]2;PWNED\a");
  ASSERT_TRUE(client_->WaitForExit());
  EXPECT_EQ(client_->Exit()->code, 1) << client_->Exit()->Describe();
  const std::string raw = client_->RawOutput();
  EXPECT_NE(raw.find("career-reader: unknown terminal type \"\\e]2;PWNED\\x07\" (TERM); start it "
                     "with a type this machine knows, such as TERM=xterm-256color (over SSH: "
                     "TERM=xterm-256color ssh ...)"),
            std::string::npos)
      << ::testing::PrintToString(raw);
  EXPECT_EQ(raw.find("\x1b]"), std::string::npos) << "the reader's terminal was retitled";
}

// The variable alone, on a local terminal, as a wrapper script or a login environment sets it;
// set but empty, it locks all the same.
TEST(SecureModeEndToEnd, EnvironmentVariableAloneRefusesPrintingAndRunsNothing) {
  for (const std::string value : {"1", ""}) {
    SCOPED_TRACE("CAREER_READER_SECURE=\"" + value + "\"");
    TemporaryDirectory scratch;
    CopySampleResume(scratch.Path());
    const std::filesystem::path marker = scratch.Path() / "marker";
    WriteScript(scratch.Path() / "stand-in", "touch '" + marker.string() + "'\n");
    SessionOptions options = CareerReaderIn(scratch.Path());
    options.comspec = (scratch.Path() / "stand-in").string();
    options.shell = options.comspec;
    options.extra_environment = {"CAREER_READER_SECURE=" + value};
    PtySession session(options);
    ASSERT_TRUE(session.WaitForText(20, 23, "Hit any key to continue..."));
    session.SendKeys(" ");
    ASSERT_TRUE(session.WaitForText(8, 21, "[ Main Menu ]"));
    session.SendKeys(std::string(kDownKey) + std::string(kDownKey) + std::string(kEnterKey));
    ASSERT_TRUE(session.WaitForText(11, 21, "Printing is not available in this session."));
    session.SendKeys(" ");
    ASSERT_TRUE(session.WaitForScreen("the main menu on Print Resume",
                                      [](const Screen& s) { return MainMenuItem(s) == 3; }));
    session.SendKeys(std::string(kDownKey) + std::string(kDownKey) + std::string(kDownKey) +
                     std::string(kEnterKey));  // Exit to DOS Shell
    ASSERT_TRUE(session.WaitForScreen("the shell refused", [](const Screen& s) {
      return ScreenShows(s, "The DOS shell is not available in this session.");
    }));
    session.SendKeys(" ");
    ASSERT_TRUE(session.WaitForScreen("the main menu on Exit to DOS Shell",
                                      [](const Screen& s) { return MainMenuItem(s) == 6; }));
    session.SendKeys(std::string(kDownKey) + std::string(kEnterKey));  // Exit Program
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.Exit()->code, 0) << session.Exit()->Describe();
    EXPECT_FALSE(std::filesystem::exists(marker));
  }
}

// What the tests above rely on the document to say: the program takes the login shell's place,
// and the readers' colour variables are let through.
TEST(ServingRecipe, TheDocumentExecsTheProgramAndAcceptsTheReadersColourVariables) {
  const ServingRecipe recipe = ReadServingRecipe(CAREER_SERVING_DOCUMENT);
  EXPECT_EQ(recipe.login_shell, "/bin/sh");
  const auto has = [&](std::string_view line) {
    for (const std::string& written : recipe.sshd_configuration)
      if (written.find_first_not_of(' ') != std::string::npos &&
          written.substr(written.find_first_not_of(' ')) == line)
        return true;
    return false;
  };
  EXPECT_TRUE(has("ForceCommand exec career-reader --secure /srv/resume"));
  EXPECT_TRUE(has("AcceptEnv NO_COLOR COLORTERM"));
  EXPECT_TRUE(has("AcceptEnv LANG LC_*"));
}

// On a local terminal too: in secure mode Ctrl+\ is a key while the program has the terminal,
// and the terminal's QUIT character is back once it has ended; elsewhere it is the signal.
TEST(SecureModeEndToEnd, CtrlBackslashIsNoSignalKeyAndTheQuitCharacterIsPutBack) {
  for (const bool secure : {true, false}) {
    SCOPED_TRACE(secure ? "secure" : "not secure");
    TemporaryDirectory scratch;
    CopySampleResume(scratch.Path());
    SessionOptions options = CareerReaderIn(scratch.Path());
    if (secure) options.command.push_back("--secure");
    PtySession session(options);
    ASSERT_TRUE(session.WaitForText(20, 23, "Hit any key to continue..."));
    ASSERT_NE(session.ModesBefore().tty.c_cc[VQUIT], _POSIX_VDISABLE);
    session.SendKeys(" ");
    ASSERT_TRUE(session.WaitForScreen("the main menu",
                                      [](const Screen& s) { return MainMenuItem(s) == 1; }));
    EXPECT_EQ(session.ModesNow().tty.c_cc[VQUIT] == _POSIX_VDISABLE, secure);
    session.SendKeys(kCtrlBackslash);
    if (secure) {
      session.SendKeys(kDownKey);
      ASSERT_TRUE(session.WaitForScreen("the highlight on item 2",
                                        [](const Screen& s) { return MainMenuItem(s) == 2; }));
      session.SendKeys(kCtrlC);
    }
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.Exit()->signal, secure ? SIGINT : SIGQUIT) << session.Exit()->Describe();
    EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
  }
}

}  // namespace
}  // namespace e2e
