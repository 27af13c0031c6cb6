#include "terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "pc/video_adapter.h"
#include "terminal/colour_map.h"
#include "terminal/terminal_clock.h"
#include "terminal/terminal_type.h"

namespace terminal {
namespace {

// One frame, one write: the terminal never sees part of a frame unless the kernel splits it.
void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {  // output left non-blocking by whoever shares it
        pollfd writable{STDOUT_FILENO, POLLOUT, 0};
        poll(&writable, 1, -1);
        continue;
      }
      return;  // a terminal that is gone is noticed on the input side
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

bool ShownInOneColumn(char32_t glyph) {
  return wcwidth(static_cast<wchar_t>(glyph)) == 1;
}

RendererOptions OptionsFor(bool unicode, const TerminalCapabilities& capabilities) {
  RendererOptions options;
  options.unicode = unicode;
  options.depth = ColourDepthFor(capabilities, std::getenv("NO_COLOR"), std::getenv("COLORTERM"));
  // Without a UTF-8 locale the C library cannot tell a glyph's width; the table's are all one.
  options.one_column = unicode && MB_CUR_MAX > 1 ? ShownInOneColumn : nullptr;
  return options;
}

// A read of the terminal must never wait: the input a poll saw can be gone by the read, since the
// interrupt, quit and suspend characters empty the terminal's input queue as they raise their
// signal, and a read that then blocks (restarted after the signal's handler) sits on with the
// signal noted and unanswered. O_NONBLOCK on standard input itself would reach every process
// sharing its file description, the user's shell too, so the terminal is opened again for the
// program's own.
int OpenInputOfOurOwn() {
  std::array<char, 256> name{};
  if (ttyname_r(STDIN_FILENO, name.data(), name.size()) != 0) return -1;
  return open(name.data(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

TerminalSize ReportedSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

}  // namespace

std::unique_ptr<Terminal> Terminal::Open(const TerminalOptions& options, const pc::Clock& clock,
                                         std::string& problem, std::string& notice) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    problem = "standard input and output must be a terminal";
    return nullptr;
  }
  const pc::MessageCharset charset = pc::CharsetFor(options.unicode);
  const char* type = std::getenv("TERM");
  TerminalCapabilities capabilities;
  const TerminalTypeChoice choice =
      LoadTerminalType(type == nullptr ? "" : type, charset, capabilities);
  if (!choice.usable) {
    problem = choice.problem;
    return nullptr;
  }
  notice = choice.notice;
  termios original{};
  if (tcgetattr(STDIN_FILENO, &original) != 0) {
    problem = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<Terminal> terminal(new Terminal(options, clock, capabilities, original));
  const int own_input = OpenInputOfOurOwn();
  terminal->input_fd_ = own_input >= 0 ? own_input : STDIN_FILENO;
  if (!terminal->signals_.Install(original, STDIN_FILENO)) {
    problem = std::string("cannot prepare for signals: ") + std::strerror(errno);
    return nullptr;
  }
  terminal->ApplyEarlyMode();
  return terminal;
}

Terminal::Terminal(const TerminalOptions& options, const pc::Clock& clock,
                   const TerminalCapabilities& capabilities, const termios& original)
    : capabilities_(capabilities),
      quit_(options.quit),
      original_(original),
      renderer_(capabilities, OptionsFor(options.unicode, capabilities)),
      clock_(clock),
      acknowledgement_(clock, *this) {}

Terminal::~Terminal() {
  Restore();
  if (input_fd_ != STDIN_FILENO) close(input_fd_);
}

// Until the first draw the terminal shows what it showed; only its input changes: no echo, and
// keys arrive one by one as typed, so type-ahead during the start-up pause is kept as it was
// typed (Enter as 13). Signals stay on; output processing is untouched.
void Terminal::ApplyEarlyMode() {
  termios early = OwnModes();
  early.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  early.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  early.c_cc[VMIN] = 1;
  early.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &early);
}

// The user's own modes, but in a secure session without the QUIT character. Every way the
// terminal is given back (a stop, the interpreter's turn, the end) sets the user's own again, the
// QUIT character with them.
termios Terminal::OwnModes() const {
  termios modes = original_;
  if (quit_ == QuitCharacter::kOrdinaryKey) modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  return modes;
}

// The early mode, and output that reaches the terminal exactly as the renderer wrote it (a line
// feed stays a line feed). Ctrl+C, Ctrl+Z and (but in a secure session) Ctrl+\ stay signals; Ctrl+S
// cannot freeze output.
void Terminal::ApplyProgramMode() {
  termios modes = OwnModes();
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  modes.c_lflag |= ISIG;
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | BRKINT | PARMRK);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
}

void Terminal::Activate() {
  ApplyProgramMode();
  renderer_.TakeTerminal();
  const std::string crash_restore = capabilities_.rmacs + capabilities_.sgr0 + capabilities_.cnorm +
                                    capabilities_.rmcup + std::string(kEndSynchronized);
  signals_.SetCrashRestoreBytes(crash_restore);
  activated_ = true;
  running_ = true;
  Resize();
}

void Terminal::Present(const pc::ScreenFrame& frame) {
  std::copy(frame.cells.begin(), frame.cells.end(), frame_cells_.begin());
  frame_cursor_ = frame.cursor;
  frame_mode_ = frame.video_mode;
  have_frame_ = true;
  // A signal noted before the first draw leaves before the terminal is ever switched.
  ServiceSignals();
  if (!activated_) Activate();
  Show(frame.beeps);
}

void Terminal::ServiceSignals() {
  HandleNoted(signals_.Take());
  if (OwesPicture()) Show();
}

bool Terminal::OwesPicture() const {
  return needs_repaint_ && running_ && !lent_ && have_frame_;
}

void Terminal::HandleNoted(NotedSignals noted) {
  if (noted.leave != 0) LeaveBy(noted.leave);
  if (noted.stop) {
    Suspend();  // returns once continued
    const NotedSignals meanwhile = signals_.Take();
    if (meanwhile.leave != 0) LeaveBy(meanwhile.leave);
    noted.resume = true;
  }
  if (noted.resume) {
    TakeBack();
  } else if (noted.resize && running_ && !lent_) {
    Resize();
  }
}

void Terminal::LeaveBy(int signal_number) {
  Restore();
  SignalRelay::DieBy(signal_number);
}

void Terminal::InputEnded() {
  if (reading_during_command_) {
    input_ended_during_command_ = true;
    return;
  }
  LeaveBy(SIGHUP);
}

void Terminal::ReachSafePoint() {
  ReadInput();
  ServiceSignals();
}

// The terminal's input is the program's from the start (type-ahead during the start-up pause)
// until it is restored, except while an interpreter has it.
bool Terminal::ReadsInput() const {
  return !lent_ && (running_ || !activated_);
}

void Terminal::ReadInput() {
  if (input_reader_ != nullptr && ReadsInput()) input_reader_->ReadArrived();
}

void Terminal::RingBell() {
  if (ReadsInput()) WriteAll(capabilities_.bel);
}

void Terminal::Restore() {
  if (running_) {
    AwaitAnswers();
    WriteAll(renderer_.RenderRelease());
  }
  running_ = false;
  signals_.SetCrashRestoreBytes({});
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  signals_.Release();
}

// A stop or a continue is acted on at once, as anywhere else: the command runs on meanwhile,
// in a session of its own. An ending signal is answered only once the command has ended.
pc::CommandInterruption Terminal::ReachSafePointDuringCommand() {
  // A print command runs on as long as it likes, so the terminal is read into the type-ahead
  // meanwhile too; a hang-up read here ends the command first, then the program.
  if (!input_ended_during_command_) {
    reading_during_command_ = true;
    ReadInput();
    reading_during_command_ = false;
  }
  // No key wait reads the terminal meanwhile, so a picture kept back goes out once its answer
  // is overdue.
  acknowledgement_.Check();
  NotedSignals noted = signals_.Take();
  if (input_ended_during_command_ && noted.leave == 0) noted.leave = SIGHUP;
  if (noted.stop) {
    Suspend();  // returns once continued
    const NotedSignals meanwhile = signals_.Take();
    if (noted.leave == 0) noted.leave = meanwhile.leave;
    noted.stop = false;
    noted.resume = true;
  }
  const int leave = noted.leave;
  noted.leave = 0;
  HandleNoted(noted);
  // Too small a terminal shows its request once the command has ended, not while it runs.
  if (OwesPicture() && layout_.fits) Show();
  if (leave == 0) return pc::CommandInterruption::kNone;
  if (leave == SIGINT || leave == SIGQUIT) return pc::CommandInterruption::kEndCommand;
  signals_.KeepForLater(leave);
  return pc::CommandInterruption::kEndCommandThenProgram;
}

void Terminal::Suspend() {
  if (running_) {
    AwaitAnswers();
    WriteAll(renderer_.RenderRelease());
  }
  running_ = false;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  SignalRelay::StopProcess();
}

// After a stop, or a continue after someone else stopped the program: the modes and the whole
// screen are put back, since the shell may have changed both meanwhile.
void Terminal::TakeBack() {
  if (lent_) return;  // the interpreter has the terminal; it is taken back when it ends
  if (!activated_) {
    ApplyEarlyMode();
    return;
  }
  ApplyProgramMode();
  // Stopped: the alternate screen was left and is entered again. Only continued: still on it.
  if (running_) {
    renderer_.Forget();
  } else {
    renderer_.TakeTerminal();
  }
  running_ = true;
  Resize();
}

void Terminal::Resize() {
  size_ = PlacementSize(ReportedSize(), std::getenv("LINES"), std::getenv("COLUMNS"),
                        {capabilities_.entry_rows, capabilities_.entry_columns});
  layout_ = LayoutFor(size_.rows, size_.columns);
  renderer_.Place(layout_, size_.rows, size_.columns);
  needs_repaint_ = true;
}

void Terminal::Show(int16_t beeps) {
  if (!running_ || lent_) return;
  while (!layout_.fits) {
    WriteAll(renderer_.RenderEnlargeRequest(EnlargeRequest(size_.rows, size_.columns)));
    WaitForSignal();
    HandleNoted(signals_.Take());
    if (!running_ || lent_) return;
  }
  if (!have_frame_) return;
  // The renderer rings once per frame however many beeps it carries.
  frame_beeps_ = std::max(frame_beeps_, beeps);
  acknowledgement_.Offer();
}

bool Terminal::WriteNewest(std::string_view request) {
  const pc::ScreenFrame frame{frame_cells_, frame_cursor_, frame_mode_, frame_beeps_};
  const std::string_view bytes = renderer_.Render(frame);
  frame_beeps_ = 0;
  needs_repaint_ = false;
  if (bytes.empty()) return false;
  output_.assign(bytes);
  output_.append(request);
  WriteAll(output_);
  return true;
}

// Answers the terminal still owes would otherwise reach whoever reads it next, such as the
// user's shell. Keys read meanwhile go to the key decoder as ever.
void Terminal::AwaitAnswers() {
  if (awaiting_answers_) return;  // the terminal went away while awaiting them
  awaiting_answers_ = true;
  acknowledgement_.Flush();
  const int64_t until = clock_.NowNanos() + kAnswerDrainTimeout;
  while (acknowledgement_.Outstanding() && input_reader_ != nullptr) {
    const int64_t left = until - clock_.NowNanos();
    if (left <= 0) break;
    pollfd input{input_fd_, POLLIN, 0};
    const timespec timeout = AsTimespec(left);
    const int ready = ppoll(&input, 1, &timeout, nullptr);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (input.revents & POLLIN) == 0) break;
    input_reader_->ReadArrived();
  }
  acknowledgement_.Abandon();
  awaiting_answers_ = false;
}

// Too small a terminal waits for a resize (or any other signal); keys typed meanwhile go into
// the type-ahead.
void Terminal::WaitForSignal() {
  const short input_events = input_reader_ != nullptr ? POLLIN : 0;
  std::array<pollfd, 2> waits = {pollfd{signals_.WakeFd(), POLLIN, 0},
                                 pollfd{input_fd_, input_events, 0}};
  if (poll(waits.data(), waits.size(), -1) < 0) return;
  if (waits[1].revents & POLLIN) ReadInput();
  if (waits[1].revents & (POLLHUP | POLLERR | POLLNVAL)) InputEnded();
}

void Terminal::ReleaseTerminal(int row, int column) {
  lent_ = true;
  if (!running_) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
    return;
  }
  const int y = layout_.fits ? std::clamp(layout_.top + row - 1, 0, size_.rows - 1) : 0;
  const int x = layout_.fits ? std::clamp(layout_.left + column - 1, 0, size_.columns - 1) : 0;
  AwaitAnswers();
  WriteAll(renderer_.RenderHandOver(y, x));
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
}

void Terminal::ReclaimTerminal() {
  lent_ = false;
  if (!activated_ || !running_) {
    if (!activated_) ApplyEarlyMode();
    return;
  }
  ApplyProgramMode();
  Resize();  // the size may have changed while the interpreter had the terminal
  Show();
}

}  // namespace terminal
