// The session runs the program on the slave side of a pseudo-terminal and keeps the master side
// drained by one reader thread, which feeds libvterm, the mode tracker and the raw byte log.
#include "e2e/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "pc/code_page_437.h"

namespace e2e {
namespace {

// ANSI order differs from the PC's: red and blue, yellow and cyan swap. The map is its own inverse.
constexpr std::array<int, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

// Converts an ANSI palette index to the PC's numbering; anything outside 0 to 15 has no PC
// counterpart and gives nullopt. The low three bits go through the swap table and bit 3, the
// bright bit, is carried over: index 9 is table entry 1, which is 4, plus 8, giving 12.
std::optional<int> PcColour(int palette_index) {
  if (palette_index < 0 || palette_index > 15) return std::nullopt;
  return kAnsiToPc[palette_index & 7] + (palette_index & 8);
}

// The default test comes first because libvterm keeps "default" as an extra flag on a colour that
// is also indexed or RGB; tested later, a default colour would be reported as an ordinary one.
int PaletteIndex(const VTermColor& colour, bool is_foreground) {
  if (is_foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return kDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return kRgbColour;
}

Cell CellFrom(const VTermScreenCell& source) {
  Cell cell;
  // A wide glyph's second half and a never-written cell both carry no character of their own.
  if (source.chars[0] != 0 && source.chars[0] != UINT32_MAX) {
    // The new cell's initial text has to go, or the glyph would be appended after it.
    cell.text.clear();
    // One cell may hold a base character followed by combining marks; the list ends at the first
    // zero or at the array's end.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && source.chars[i] != 0; ++i)
      pc::AppendUtf8(cell.text, source.chars[i]);
  }
  cell.foreground = PaletteIndex(source.fg, true);
  cell.background = PaletteIndex(source.bg, false);
  cell.bold = source.attrs.bold;
  cell.underline = source.attrs.underline != VTERM_UNDERLINE_OFF;
  cell.blink = source.attrs.blink;
  cell.reverse = source.attrs.reverse;
  return cell;
}

// Reads the flags first and writes them back with one more, so those already set survive. The
// caller picks the matching pair: F_GETFD and F_SETFD for FD_CLOEXEC, F_GETFL and F_SETFL for
// O_NONBLOCK.
void SetFlag(int fd, int flag_get, int flag_set, int flag) {
  const int flags = fcntl(fd, flag_get);
  if (flags < 0 || fcntl(fd, flag_set, flags | flag) < 0)
    throw std::system_error(errno, std::generic_category(), "fcntl");
}

// Resetting the caller's variable to -1 makes a second call harmless: the master side may be
// closed by a hang-up and is passed here again by the destructor.
void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// A pidfd turns readable when the process ends, so ReadLoop can poll it beside the other
// descriptors. A result of -1, from a failed call or a system without it, switches ReadLoop to its
// timed polling.
int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

std::vector<std::string> ChildEnvironment(const SessionOptions& options) {
  // A map keeps one value per name, so a later assignment replaces an earlier one. The extra
  // entries come last and can therefore override everything set before them.
  std::map<std::string, std::string> variables;
  variables["TERM"] = options.term;
  variables["LANG"] = "C.UTF-8";
  const char* path = std::getenv("PATH");
  variables["PATH"] = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  // The sanitizer build's child must report the same way as the tests themselves.
  for (const char* name : {"HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) variables[name] = value;
  }
  if (options.comspec) variables["COMSPEC"] = *options.comspec;
  if (options.shell) variables["SHELL"] = *options.shell;
  for (const std::string& entry : options.extra_environment) {
    // Only the first equals sign separates name from value: "A=b=c" sets A to "b=c".
    const size_t equals = entry.find('=');
    if (equals == std::string::npos) throw std::invalid_argument("environment entry " + entry);
    variables[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  std::vector<std::string> environment;
  for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
  return environment;
}

// Builds the null-terminated array that execve expects. The pointers lead into the given strings,
// so that vector must stay alive and unchanged while they are in use.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Only async-signal-safe calls between fork and exec: another thread may hold any lock.
[[noreturn]] void RunChild(int slave_fd, int stderr_fd, const char* directory, char** argv,
                           char** envp) {
  // The signal mask passes through both fork and exec, so a signal blocked in the test's thread
  // would otherwise stay blocked in the program.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  // Ignored signals stay ignored across exec, hence the reset of each one. The calls for SIGKILL
  // and SIGSTOP fail, which does not matter as those cannot be changed.
  for (int signal_number = 1; signal_number < NSIG; ++signal_number)
    sigaction(signal_number, &default_action, nullptr);
  // A new session has no controlling terminal, which TIOCSCTTY on the next line requires. It also
  // makes the child the leader of a process group numbered like its pid, which KillChildLocked
  // relies on.
  setsid();
  ioctl(slave_fd, TIOCSCTTY, 0);
  // The copies made by dup2 do not inherit close-on-exec, so these three survive the exec while
  // the originals are closed.
  dup2(slave_fd, STDIN_FILENO);
  dup2(slave_fd, STDOUT_FILENO);
  dup2(stderr_fd, STDERR_FILENO);
  // Whatever the test runner left open (ctest's log, for one) is none of the program's.
  if (close_range(3, ~0U, 0) != 0) {
    // Fallback for a kernel that refuses close_range; it covers descriptors up to 1023.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
  }
  const char* failure = "cannot change to the working directory\n";
  if (chdir(directory) == 0) {
    // execve does not search PATH, so the command's first word must be a path, and a relative one
    // is resolved after the chdir above. It returns only on failure.
    execve(argv[0], argv, envp);
    failure = "cannot run the program\n";
  }
  const ssize_t ignored = write(STDERR_FILENO, failure, strlen(failure));
  (void)ignored;
  // _exit skips the exit handlers and stdio buffers copied from the test process, which would
  // otherwise run or be flushed a second time. 127 is the status shells use for a command that
  // cannot be run.
  _exit(127);
}

void DescribeFlagDifference(std::ostringstream& out, const char* name, tcflag_t before,
                            tcflag_t after) {
  if (before == after) return;
  // The exclusive or leaves just the changed bits: 05 -> 01 is shown with bits 04. The stream is
  // shared with the lines that follow, so it is put back to decimal at the end.
  out << "  " << name << ": 0" << std::oct << before << " -> 0" << after << " (bits 0"
      << (before ^ after) << " differ)" << std::dec << "\n";
}

}  // namespace

std::optional<int> Cell::PcForeground() const {
  return PcColour(foreground);
}
std::optional<int> Cell::PcBackground() const {
  return PcColour(background);
}

// Packs the colours as a PC text-mode attribute byte: blink in bit 7, background in bits 4 to 6,
// foreground in bits 0 to 3. ANSI foreground 15 on background 4 becomes 15 on 1, so 0x1F. A bright
// background has no room because bit 7 is taken by blink, hence nullopt. Bold and reverse are not
// looked at.
std::optional<uint8_t> Cell::PcAttribute() const {
  const std::optional<int> fg = PcForeground();
  const std::optional<int> bg = PcBackground();
  if (!fg || !bg || *bg > 7) return std::nullopt;
  return static_cast<uint8_t>((blink ? 0x80 : 0) | (*bg << 4) | *fg);
}

Screen::Screen(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows) * columns) {}

// Rows and columns count from 1, as in terminal cursor addressing; the cells lie row after row in
// one vector. On 80 columns, row 2, column 1 is element 80.
const Cell& Screen::At(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_)
    throw std::out_of_range("cell outside the screen");
  return cells_.at(static_cast<size_t>(row - 1) * columns_ + (column - 1));
}

Cell& Screen::At(int row, int column) {
  return const_cast<Cell&>(static_cast<const Screen&>(*this).At(row, column));
}

// A negative length means up to the right edge, and a longer one is cut there: column 70 with
// length 20 on 80 columns ends at 80. The length counts cells, not bytes of UTF-8. A start column
// below 1 throws from At.
std::string Screen::RowText(int row, int column, int length) const {
  const int last = length < 0 ? columns_ : std::min(columns_, column + length - 1);
  std::string text;
  for (int c = column; c <= last; ++c) text += At(row, c).text;
  return text;
}

std::string Screen::Text() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) text += RowText(row) + "\n";
  return text;
}

std::string Screen::AttributePicture(const std::map<uint8_t, char>& legend) const {
  std::string picture;
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      const std::optional<uint8_t> attribute = At(row, column).PcAttribute();
      // A cell whose colours do not fit an attribute byte is drawn as '?', the same as one whose
      // attribute the legend lacks.
      const auto found = attribute ? legend.find(*attribute) : legend.end();
      picture.push_back(found == legend.end() ? '?' : found->second);
    }
    picture.push_back('\n');
  }
  return picture;
}

// Works byte by byte with the state kept in the object, so a sequence split between two reads is
// still recognised.
void PrivateModeTracker::Feed(std::string_view bytes) {
  for (const char byte : bytes) Step(byte);
}

void PrivateModeTracker::Step(char byte) {
  constexpr char kEscape = '\x1b';
  // The range of bytes that end a CSI sequence; parameter and intermediate bytes lie below it.
  const auto final_byte = [](char c) { return c >= 0x40 && c <= 0x7E; };
  switch (state_) {
    case State::kGround:
      if (byte == kEscape) state_ = State::kEscape;
      return;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kCsiStart;
      } else if (byte == 'c') {  // full reset
        // The record of ever having entered the alternate screen is left alone here: a reset
        // changes the present state, not the past.
        alternate_screen_ = false;
        cursor_visible_ = true;
        state_ = State::kGround;
      } else if (byte != kEscape) {
        state_ = State::kGround;
      }
      return;
    case State::kCsiStart:
      // Parameters left from the previous private sequence are dropped before new ones are
      // gathered.
      parameters_.clear();
      if (byte == '?') {
        state_ = State::kPrivate;
        return;
      }
      // The byte just read already belongs to the sequence and may be its last, as in ESC [ H, so
      // it must fall through to the test for a final byte.
      state_ = State::kOtherCsi;
      [[fallthrough]];
    case State::kOtherCsi:
      // Escape inside a sequence abandons it and starts another. It lies below the final bytes, so
      // the next test cannot undo this.
      if (byte == kEscape) state_ = State::kEscape;
      if (final_byte(byte)) state_ = State::kGround;
      return;
    case State::kPrivate:
      if ((byte >= '0' && byte <= '9') || byte == ';') {
        parameters_.push_back(byte);
      } else if (byte == 'h' || byte == 'l') {
        ApplyPrivateModes(byte == 'h');
        state_ = State::kGround;
      } else if (byte == kEscape) {
        state_ = State::kEscape;
      } else {
        // Another final byte ends the sequence without effect. Anything else makes it one this
        // tracker does not interpret, so its remainder is skipped and a later h or l in it is not
        // applied.
        state_ = final_byte(byte) ? State::kGround : State::kOtherCsi;
      }
      return;
  }
}

void PrivateModeTracker::ApplyPrivateModes(bool set) {
  std::istringstream in(parameters_);
  std::string parameter;
  // One sequence may switch several modes: with parameters "1049;25" and a final l, the alternate
  // screen is left and the cursor hidden.
  while (std::getline(in, parameter, ';')) {
    if (parameter == "1049" || parameter == "1047" || parameter == "47") {
      alternate_screen_ = set;
      // Latches: once set it stays set, so a test can ask after the program has already switched
      // back.
      ever_entered_alternate_screen_ = ever_entered_alternate_screen_ || set;
    } else if (parameter == "25") {
      cursor_visible_ = set;
    }
  }
}

::testing::AssertionResult SameModes(const TerminalModes& before, const TerminalModes& after) {
  std::ostringstream out;
  DescribeFlagDifference(out, "c_iflag", before.tty.c_iflag, after.tty.c_iflag);
  DescribeFlagDifference(out, "c_oflag", before.tty.c_oflag, after.tty.c_oflag);
  DescribeFlagDifference(out, "c_cflag", before.tty.c_cflag, after.tty.c_cflag);
  DescribeFlagDifference(out, "c_lflag", before.tty.c_lflag, after.tty.c_lflag);
  // The control characters are printed as integers, since many of them are unprintable.
  for (size_t i = 0; i < NCCS; ++i) {
    if (before.tty.c_cc[i] != after.tty.c_cc[i])
      out << "  c_cc[" << i << "]: " << int{before.tty.c_cc[i]} << " -> " << int{after.tty.c_cc[i]}
          << "\n";
  }
  if (cfgetispeed(&before.tty) != cfgetispeed(&after.tty) ||
      cfgetospeed(&before.tty) != cfgetospeed(&after.tty))
    out << "  line speed differs\n";
  if (before.alternate_screen != after.alternate_screen)
    out << "  alternate screen: " << before.alternate_screen << " -> " << after.alternate_screen
        << "\n";
  if (before.cursor_visible != after.cursor_visible)
    out << "  cursor visible: " << before.cursor_visible << " -> " << after.cursor_visible << "\n";
  if (out.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "terminal modes differ:\n" << out.str();
}

std::string ExitStatus::Describe() const {
  std::ostringstream out;
  if (exited)
    out << "exited with status " << code;
  else {
    // sigabbrev_np returns null for a number it does not know.
    const char* name = sigabbrev_np(signal);
    out << "killed by signal " << signal << " (SIG" << (name != nullptr ? name : "?") << ")";
    if (core_dumped) out << ", core dumped";
  }
  return out.str();
}

void PtySession::VTermDeleter::operator()(VTerm* vt) const {
  vterm_free(vt);
}

PtySession::PtySession(SessionOptions options)
    : rows_(options.rows),
      columns_(options.columns),
      withhold_answers_(options.withhold_answers),
      on_output_(std::move(options.on_output)) {
  if (options.command.empty()) throw std::invalid_argument("no command to run");
  // The emulator is fully set up before Spawn, and the reader thread starts last, because it uses
  // the emulator, the pid and the descriptors from its first moment.
  vterm_.reset(vterm_new(rows_, columns_));
  vterm_set_utf8(vterm_.get(), 1);
  // Answers to the program's queries go back to it, as a real terminal's would.
  vterm_output_set_callback(vterm_.get(), &PtySession::OnTerminalAnswer, this);
  VTermScreen* screen = vterm_obtain_screen(vterm_.get());
  // Without an alternate screen the program's last frame stays readable after it restores.
  vterm_screen_enable_altscreen(screen, 0);
  vterm_screen_reset(screen, 1);
  Spawn(options);
  reader_ = std::thread([this] { ReadLoop(); });
}

// The lock is released before the join, since the reader needs it to reap the killed child and
// finish. The descriptors are closed only after the join, as the reader polls them until then.
PtySession::~PtySession() {
  {
    std::lock_guard lock(mutex_);
    KillChildLocked();
  }
  reader_.join();
  CloseIfOpen(master_fd_);
  CloseIfOpen(stderr_fd_);
  CloseIfOpen(pid_fd_);
  CloseIfOpen(hang_up_read_);
  CloseIfOpen(hang_up_write_);
}

void PtySession::Spawn(const SessionOptions& options) {
  winsize size{};
  // The size told to the program may differ from the emulator's own, which stays at rows_ and
  // columns_.
  size.ws_row = static_cast<unsigned short>(options.reported_rows.value_or(rows_));
  size.ws_col = static_cast<unsigned short>(options.reported_columns.value_or(columns_));
  int slave_fd = -1;
  if (openpty(&master_fd_, &slave_fd, nullptr, nullptr, &size) != 0)
    throw std::system_error(errno, std::generic_category(), "openpty");
  // Close-on-exec keeps these ends out of any other program the test process starts; a stray
  // holder of the slave side would delay the end of file on the master.
  SetFlag(master_fd_, F_GETFD, F_SETFD, FD_CLOEXEC);
  SetFlag(slave_fd, F_GETFD, F_SETFD, FD_CLOEXEC);
  int stderr_pipe[2];
  if (pipe2(stderr_pipe, O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe2");
  // Taken before the fork, so the program cannot have altered anything yet. On Linux the master
  // side reports the slave's settings.
  if (tcgetattr(master_fd_, &modes_before_.tty) != 0)
    throw std::system_error(errno, std::generic_category(), "tcgetattr");

  // The argument and environment arrays are built before the fork, because allocating memory in
  // the child is not async-signal-safe.
  std::vector<std::string> arguments = options.command;
  std::vector<std::string> environment = ChildEnvironment(options);
  std::vector<char*> argv = PointersTo(arguments);
  std::vector<char*> envp = PointersTo(environment);
  const std::string directory = options.working_directory.string();

  pid_ = fork();
  if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid_ == 0) RunChild(slave_fd, stderr_pipe[1], directory.c_str(), argv.data(), envp.data());

  // The parent gives up its copies of the child's ends; while it held them, the master and the
  // stderr pipe could not report that the last writer had gone.
  close(slave_fd);
  close(stderr_pipe[1]);
  stderr_fd_ = stderr_pipe[0];
  // The drain functions read until EAGAIN, so a blocking descriptor would hold the reader there
  // and keep it from noticing the child's end or a hang-up.
  SetFlag(master_fd_, F_GETFL, F_SETFL, O_NONBLOCK);
  SetFlag(stderr_fd_, F_GETFL, F_SETFL, O_NONBLOCK);
  pid_fd_ = OpenPidFd(pid_);
  // A pipe lets HangUp wake the reader out of poll, so that the reader itself closes the master
  // and does so between reads.
  int hang_up[2];
  if (pipe2(hang_up, O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe2");
  hang_up_read_ = hang_up[0];
  hang_up_write_ = hang_up[1];
}

void PtySession::ReadLoop() {
  bool terminal_open = true;
  bool stderr_open = true;
  while (true) {
    // poll skips entries with a negative descriptor and leaves their revents at 0. Finished
    // streams are taken out this way; otherwise their lasting hang-up condition would make the
    // loop spin.
    std::array<pollfd, 4> fds{};
    fds[0] = {terminal_open ? master_fd_ : -1, POLLIN, 0};
    fds[1] = {stderr_open ? stderr_fd_ : -1, POLLIN, 0};
    fds[2] = {pid_fd_, POLLIN, 0};
    fds[3] = {terminal_open ? hang_up_read_ : -1, POLLIN, 0};
    // Without a pidfd the child's end is noticed by polling waitpid.
    const int timeout_ms = pid_fd_ >= 0 ? -1 : 10;
    if (poll(fds.data(), fds.size(), timeout_ms) < 0 && errno != EINTR) break;
    // Tests for any event, not just POLLIN, because the closing of the other side may arrive as
    // POLLHUP alone.
    if (fds[0].revents != 0) terminal_open = DrainTerminal();
    if (fds[1].revents != 0) stderr_open = DrainStderr();
    if (fds[3].revents != 0 && terminal_open) {
      // Picks up what the program wrote before the hang-up; it could not be read after the close.
      DrainTerminal();
      // mutex_ is taken before write_mutex_, the same order as when DrainTerminal feeds the
      // emulator and OnTerminalAnswer writes a reply. The reverse order anywhere could deadlock.
      std::lock_guard lock(mutex_);
      std::lock_guard write_lock(write_mutex_);
      CloseIfOpen(master_fd_);
      terminal_open = false;
      hung_up_ = true;
      ++version_;
      changed_.notify_all();
    }
    std::unique_lock lock(mutex_);
    // With a pidfd, waitpid is called only once it signals; without one, on each round.
    if (!exit_ && (pid_fd_ < 0 || fds[2].revents != 0)) ReapChildLocked();
    if (!exit_) continue;
    // The drain functions take the mutex themselves, and it is not recursive.
    lock.unlock();
    // Everything the child wrote before it ended is buffered by now.
    if (terminal_open) DrainTerminal();
    if (stderr_open) DrainStderr();
    break;
  }
  std::lock_guard lock(mutex_);
  // Set only after the last drain, so whoever waits for it finds the output complete.
  reader_done_ = true;
  ++version_;
  changed_.notify_all();
}

// Reads until nothing is left for now. Returns true while the terminal can still deliver, false
// once it is finished and should no longer be polled.
bool PtySession::DrainTerminal() {
  std::array<char, 8192> buffer;
  while (true) {
    const ssize_t count = read(master_fd_, buffer.data(), buffer.size());
    if (count > 0) {
      const std::string_view bytes(buffer.data(), static_cast<size_t>(count));
      // Called on the reader thread without the lock and before the bytes reach the log or the
      // screen, so the callback may query the session but sees the state from before this chunk.
      if (on_output_) on_output_(bytes);
      std::lock_guard lock(mutex_);
      // Log, modes and screen advance under one lock, so no snapshot shows one ahead of the
      // others. Feeding the emulator may call OnTerminalAnswer from within, with the lock still
      // held.
      raw_output_.append(bytes);
      modes_.Feed(bytes);
      vterm_input_write(vterm_.get(), bytes.data(), bytes.size());
      ++version_;
      changed_.notify_all();
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    // EAGAIN: drained for now. EIO or end of file: every holder of the slave side is gone.
    return count < 0 && errno == EAGAIN;
  }
}

bool PtySession::DrainStderr() {
  std::array<char, 4096> buffer;
  while (true) {
    const ssize_t count = read(stderr_fd_, buffer.data(), buffer.size());
    if (count > 0) {
      std::lock_guard lock(mutex_);
      stderr_.append(buffer.data(), static_cast<size_t>(count));
      ++version_;
      changed_.notify_all();
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    return count < 0 && errno == EAGAIN;
  }
}

// Reaping under the lock means no other thread can signal the pid once it may be reused.
bool PtySession::ReapChildLocked() {
  int status = 0;
  const pid_t reaped = waitpid(pid_, &status, WNOHANG);
  if (reaped != pid_) return false;
  ExitStatus exit;
  exit.exited = WIFEXITED(status);
  exit.code = exit.exited ? WEXITSTATUS(status) : 0;
  exit.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  exit.core_dumped = WIFSIGNALED(status) && WCOREDUMP(status);
  exit_ = exit;
  return true;
}

void PtySession::KillChildLocked() {
  // A recorded exit means the pid has been reaped and may already belong to another process.
  if (exit_) return;
  kill(-pid_, SIGKILL);  // the whole session's group, so no grandchild outlives the test
  // Covers the moment just after the fork when the child has not yet called setsid and the group
  // does not exist.
  kill(pid_, SIGKILL);
}

// Only asks; the reader does the closing. The wait also ends if the reader has finished, since
// then nobody is left to act on the request.
void PtySession::HangUp() {
  const char byte = 0;
  if (write(hang_up_write_, &byte, 1) != 1) ADD_FAILURE() << "cannot ask for the hang-up";
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, kDefaultDeadline, [&] { return hung_up_ || reader_done_; });
}

void PtySession::SendKeys(std::string_view bytes) {
  SendKeysInPieces({bytes});
}

// Each piece is a write of its own, but all go out under one lock, so no answer from the emulator
// can land between them.
void PtySession::SendKeysInPieces(std::initializer_list<std::string_view> pieces) {
  std::lock_guard lock(write_mutex_);
  if (master_fd_ < 0) {
    ADD_FAILURE() << "keys sent after the hang-up";
    return;
  }
  for (const std::string_view piece : pieces) WriteKeysLocked(piece);
}

void PtySession::WriteKeysLocked(std::string_view bytes) {
  const auto give_up = std::chrono::steady_clock::now() + kDefaultDeadline;
  while (!bytes.empty()) {
    const ssize_t count = write(master_fd_, bytes.data(), bytes.size());
    if (count > 0) {
      // The terminal may accept just part of the bytes; the loop goes on with the rest.
      bytes.remove_prefix(static_cast<size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    // The program reads no input just now and the terminal's input queue is full.
    if (count < 0 && errno == EAGAIN && std::chrono::steady_clock::now() < give_up) {
      // Waits in short steps of at most 50 ms, then tries again, so the deadline is checked
      // regularly even if the queue never empties.
      pollfd writable{master_fd_, POLLOUT, 0};
      poll(&writable, 1, 50);
      continue;
    }
    ADD_FAILURE() << "could not send " << bytes.size() << " bytes of keys: " << strerror(errno);
    return;
  }
}

// The emulator calls this from DrainTerminal while mutex_ is held, so it must not take that mutex.
// write_mutex_ keeps the answer from splitting a key sequence being sent.
void PtySession::OnTerminalAnswer(const char* bytes, size_t length, void* user) {
  auto* session = static_cast<PtySession*>(user);
  if (session->withhold_answers_) return;
  std::lock_guard lock(session->write_mutex_);
  if (session->master_fd_ < 0) return;
  // Best effort: a program that never reads its answers must not stall the reader.
  const ssize_t ignored = write(session->master_fd_, bytes, length);
  (void)ignored;
}

// Goes to the program's own process, not to its group, and does nothing once the child has been
// reaped.
void PtySession::SendSignal(int signal) {
  std::lock_guard lock(mutex_);
  if (!exit_) kill(pid_, signal);
}

void PtySession::Resize(int rows, int columns) {
  std::lock_guard lock(mutex_);
  rows_ = rows;
  columns_ = columns;
  // The emulator is resized before the ioctl, which makes the kernel send SIGWINCH. With the lock
  // held throughout, the program's redraw meets a grid that already has the new size.
  vterm_set_size(vterm_.get(), rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (ioctl(master_fd_, TIOCSWINSZ, &size) != 0)
    throw std::system_error(errno, std::generic_category(), "TIOCSWINSZ");
  ++version_;
  changed_.notify_all();
}

// The caller must hold mutex_. libvterm counts rows and columns from 0, Screen from 1, hence the
// additions here and for the cursor.
Screen PtySession::ScreenLocked() const {
  Screen screen(rows_, columns_);
  VTermScreen* vterm_screen = vterm_obtain_screen(vterm_.get());
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      VTermScreenCell cell{};
      if (vterm_screen_get_cell(vterm_screen, VTermPos{row, column}, &cell))
        screen.At(row + 1, column + 1) = CellFrom(cell);
    }
  }
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_.get()), &cursor);
  screen.cursor = Position{cursor.row + 1, cursor.col + 1};
  screen.cursor_visible = modes_.CursorVisible();
  return screen;
}

::testing::AssertionResult PtySession::WaitForScreen(
    std::string_view what, const std::function<bool(const Screen&)>& condition,
    std::chrono::milliseconds deadline) {
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  std::unique_lock lock(mutex_);
  while (true) {
    // Version, end flag and screen are read under one lock and so belong together. Output that
    // arrives while the condition runs changes version_, and the wait below then returns at once
    // instead of missing it.
    const uint64_t seen = version_;
    // Remembered from before the condition ran: if the reader finishes meanwhile, the loop goes
    // round once more and the final screen still gets its check.
    const bool done = reader_done_;
    const Screen screen = ScreenLocked();
    // The condition runs unlocked, so it may be slow or call back into the session.
    lock.unlock();
    const bool met = condition(screen);
    lock.lock();
    // Success is tested before the end of the program, so a last frame that fits counts even when
    // the program has already gone.
    if (met) return ::testing::AssertionSuccess();
    if (done)
      return FailLocked(lock, "the program ended before the screen showed " + std::string(what));
    const bool changed = changed_.wait_until(lock, give_up, [&] { return version_ != seen; });
    if (!changed)
      return FailLocked(lock, "the deadline passed before the screen showed " + std::string(what));
  }
}

::testing::AssertionResult PtySession::WaitForText(int row, int column, std::string_view text,
                                                   std::chrono::milliseconds deadline) {
  std::ostringstream what;
  what << '"' << text << "\" at row " << row << ", column " << column;
  const std::string wanted(text);
  return WaitForScreen(
      what.str(),
      [&](const Screen& screen) {
        // Gathers cells until there are as many bytes as wanted. Columns and bytes differ: a
        // box-drawing character fills one cell but takes three bytes in UTF-8, so counting cells
        // by the text's size would read too far.
        std::string found;
        for (int c = column; c <= screen.Columns() && found.size() < wanted.size(); ++c)
          found += screen.At(row, c).text;
        return found == wanted;
      },
      deadline);
}

::testing::AssertionResult PtySession::WaitForExit(std::chrono::milliseconds deadline) {
  std::unique_lock lock(mutex_);
  // Waits for the reader's end rather than the child's, so on success the output, stderr and exit
  // status are all complete.
  if (changed_.wait_until(lock, std::chrono::steady_clock::now() + deadline,
                          [&] { return reader_done_; }))
    return ::testing::AssertionSuccess();
  return FailLocked(lock, "the deadline passed before the program ended");
}

::testing::AssertionResult PtySession::FailLocked(std::unique_lock<std::mutex>& lock,
                                                  std::string_view why) {
  // A failed wait ends the program, so later waits in the same test fail soon rather than each
  // using up its deadline. The wait below releases the lock, which the reader needs to reap the
  // child and collect its last output for the report.
  KillChildLocked();
  // A killed child ends at once; the bound only guards against a stuck reader.
  changed_.wait_for(lock, std::chrono::seconds(5), [&] { return reader_done_; });
  std::ostringstream out;
  out << why << "\n";
  if (exit_) out << "program " << exit_->Describe() << "\n";
  out << "screen:\n" << ScreenLocked().Text();
  if (!stderr_.empty()) out << "stderr:\n" << stderr_ << "\n";
  return ::testing::AssertionFailure() << out.str();
}

Screen PtySession::CurrentScreen() const {
  std::lock_guard lock(mutex_);
  return ScreenLocked();
}

std::string PtySession::RawOutput() const {
  std::lock_guard lock(mutex_);
  return raw_output_;
}

std::string PtySession::Stderr() const {
  std::lock_guard lock(mutex_);
  return stderr_;
}

std::optional<ExitStatus> PtySession::Exit() const {
  std::lock_guard lock(mutex_);
  // exit_ is set before the final drain; it is withheld until the reader is done, so a caller who
  // sees a status also sees all the output.
  return reader_done_ ? exit_ : std::nullopt;
}

bool PtySession::EverEnteredAlternateScreen() const {
  std::lock_guard lock(mutex_);
  return modes_.EverEnteredAlternateScreen();
}

TerminalModes PtySession::ModesNow() const {
  std::lock_guard lock(mutex_);
  TerminalModes modes;
  // Asks through the master side, so it works without the program's help. After HangUp that
  // descriptor is closed and the call throws.
  if (tcgetattr(master_fd_, &modes.tty) != 0)
    throw std::system_error(errno, std::generic_category(), "tcgetattr");
  modes.alternate_screen = modes_.AlternateScreen();
  modes.cursor_visible = modes_.CursorVisible();
  return modes;
}

}  // namespace e2e
