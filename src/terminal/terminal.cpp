#include "terminal/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "pc/code_page_437.h"
#include "pc/video_adapter.h"
#include "terminal/ascii_glyphs.h"
#include "terminal/colour_map.h"

// Last: term.h defines every capability name (columns, lines, ...) as a macro.
#include <curses.h>
#include <term.h>

namespace terminal {
namespace {

// DEC private mode 2026: the terminal holds the screen until the update is complete.
// Terminals without it ignore the mode.
constexpr std::string_view kBeginSynchronized = "\x1b[?2026h";
constexpr std::string_view kEndSynchronized = "\x1b[?2026l";

constexpr int kRowBytes = pc::kScreenColumns * 2;

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // a terminal that is gone is noticed on the input side
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

bool CodesetIsUtf8() {
  std::string_view codeset = nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// A capability without its padding ("$<5>"), which only matters on real serial lines.
void AppendCapability(std::string& out, const char* name) {
  const char* value = Capability(name);
  if (value == nullptr) return;
  for (std::string_view rest = value; !rest.empty();) {
    if (rest.starts_with("$<")) {
      const size_t end = rest.find('>');
      if (end != std::string_view::npos) {
        rest.remove_prefix(end + 1);
        continue;
      }
    }
    out.push_back(rest.front());
    rest.remove_prefix(1);
  }
}

}  // namespace

// Everything that needs curses' own types, so that only this file includes curses.
struct Terminal::Curses {
  SCREEN* screen = nullptr;
  ColourDepth depth = ColourDepth::kNone;
  int colours_per_background = 8;

  std::array<wchar_t, 256> wide_glyphs{};
  std::array<chtype, 256> narrow_glyphs{};
  std::array<attr_t, 256> attributes{};
  std::array<short, 256> pairs{};
  std::array<bool, 256> blank{};
  std::array<cchar_t, pc::kScreenColumns> wide_row{};
  std::array<chtype, pc::kScreenColumns> narrow_row{};

  // One pair for every combination of colours where the terminal has pairs enough, pair 0
  // staying the terminal's own colours for the margins and the enlarge request. Terminals one
  // pair short (8 colours, 64 pairs) get none for text in its own background colour, which
  // is drawn blank instead.
  bool pair_for_equal_colours = true;

  short PairFor(int foreground, int background) const {
    if (pair_for_equal_colours)
      return static_cast<short>(1 + background * colours_per_background + foreground);
    if (foreground == background) foreground = background == 0 ? 7 : 0;
    const int others = foreground < background ? foreground : foreground - 1;
    return static_cast<short>(1 + background * (colours_per_background - 1) + others);
  }

  void SetUpColours(int terminal_colours) {
    if (terminal_colours < 8 || !has_colors() || start_color() != OK) return;
    const auto pairs_needed = [](int per_background, bool equal) {
      return 8 * (equal ? per_background : per_background - 1);
    };
    colours_per_background = COLORS >= 16 && COLOR_PAIRS > pairs_needed(16, true) ? 16 : 8;
    pair_for_equal_colours = COLOR_PAIRS > pairs_needed(colours_per_background, true);
    if (COLOR_PAIRS <= pairs_needed(colours_per_background, pair_for_equal_colours)) return;
    depth = colours_per_background == 16 ? ColourDepth::kSixteen : ColourDepth::kEight;
    use_default_colors();
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < colours_per_background; ++foreground) {
        if (foreground == background && !pair_for_equal_colours) continue;
        init_pair(PairFor(foreground, background), static_cast<short>(foreground),
                  static_cast<short>(background));
      }
    }
  }

  // Glyphs a terminal would show two columns wide (or not at all) fall back to ASCII, so that
  // the screen never shifts.
  void PrepareGlyphs() {
    for (int byte = 0; byte < 256; ++byte) {
      const AsciiGlyph fallback = AsciiFallback(static_cast<uint8_t>(byte));
      narrow_glyphs[byte] = fallback.line_drawing != 0
                                ? NCURSES_ACS(fallback.line_drawing)
                                : static_cast<chtype>(static_cast<uint8_t>(fallback.ascii));
      const auto glyph = static_cast<wchar_t>(pc::Cp437ToUnicode(static_cast<uint8_t>(byte)));
      wide_glyphs[byte] = wcwidth(glyph) == 1 ? glyph : static_cast<wchar_t>(fallback.ascii);
    }
  }

  void PrepareStyles(uint8_t video_mode) {
    for (int attribute = 0; attribute < 256; ++attribute) {
      const CellStyle style = StyleFor(static_cast<uint8_t>(attribute), video_mode, depth);
      attr_t attrs = A_NORMAL;
      if (style.bold) attrs |= A_BOLD;
      if (style.blink) attrs |= A_BLINK;
      if (style.underline) attrs |= A_UNDERLINE;
      if (style.reverse) attrs |= A_REVERSE;
      const bool monochrome = video_mode == pc::kMonochromeTextMode || depth == ColourDepth::kNone;
      const bool blank_for_want_of_a_pair =
          !monochrome && !pair_for_equal_colours && style.foreground == style.background;
      attributes[attribute] = blank_for_want_of_a_pair ? A_NORMAL : attrs;
      pairs[attribute] = monochrome ? 0 : PairFor(style.foreground, style.background);
      blank[attribute] = style.blank || blank_for_want_of_a_pair;
    }
  }

  void PutRow(const uint8_t* cells, int y, int x, bool unicode) {
    for (int column = 0; column < pc::kScreenColumns; ++column) {
      const uint8_t character = cells[column * 2];
      const uint8_t attribute = cells[column * 2 + 1];
      if (unicode) {
        const std::array<wchar_t, 2> text = {blank[attribute] ? L' ' : wide_glyphs[character],
                                             L'\0'};
        setcchar(&wide_row[column], text.data(), attributes[attribute], pairs[attribute], nullptr);
      } else {
        const chtype glyph = blank[attribute] ? chtype{' '} : narrow_glyphs[character];
        narrow_row[column] = glyph | attributes[attribute] | COLOR_PAIR(pairs[attribute]);
      }
    }
    if (unicode) {
      mvwadd_wchnstr(stdscr, y, x, wide_row.data(), pc::kScreenColumns);
    } else {
      mvwaddchnstr(stdscr, y, x, narrow_row.data(), pc::kScreenColumns);
    }
  }
};

bool ChooseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (CodesetIsUtf8()) return true;
  return std::setlocale(LC_ALL, "C.UTF-8") != nullptr && CodesetIsUtf8();
}

std::unique_ptr<Terminal> Terminal::Open(bool unicode, std::string& problem) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    problem = "standard input and output must be a terminal";
    return nullptr;
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    problem = "TERM is not set, so the terminal type is unknown";
    return nullptr;
  }
  int status = 0;
  // With a status to fill in, setupterm writes nothing to the terminal.
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    problem = "unknown terminal type \"" + std::string(type) + "\" (TERM)";
    return nullptr;
  }
  if (Capability("cup") == nullptr) {
    problem = "the terminal type \"" + std::string(type) + "\" cannot place the cursor";
    return nullptr;
  }
  termios original{};
  if (tcgetattr(STDIN_FILENO, &original) != 0) {
    problem = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<Terminal> terminal(new Terminal(unicode, tigetnum("colors"), original));
  if (!terminal->signals_.Install(original, STDIN_FILENO)) {
    problem = std::string("cannot prepare for signals: ") + std::strerror(errno);
    return nullptr;
  }
  terminal->ApplyEarlyMode();
  return terminal;
}

Terminal::Terminal(bool unicode, int colours, const termios& original)
    : unicode_(unicode), colours_(colours), original_(original) {}

Terminal::~Terminal() {
  Restore();
}

int Terminal::InputFd() const {
  return STDIN_FILENO;
}

// Until the first draw the terminal shows what it showed; only its input changes: no echo, and
// keys arrive one by one as typed, so type-ahead during the start-up pause is kept as it was
// typed (Enter as 13). Signals stay on; output processing is untouched.
void Terminal::ApplyEarlyMode() {
  termios early = original_;
  early.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  early.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  early.c_cc[VMIN] = 1;
  early.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &early);
}

void Terminal::Activate() {
  // Curses keeps the modes it finds as the shell's, which an interactive interpreter gets.
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  TERMINAL* const checked = cur_term;  // from the start-up check; curses makes its own
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen != nullptr && checked != nullptr && checked != cur_term) del_curterm(checked);
  if (screen == nullptr) throw SetUpFailure("the terminal cannot be set up");
  curses_ = std::make_unique<Curses>();
  curses_->screen = screen;
  set_term(screen);
  raw();
  nonl();
  noecho();
  // The input is ours alone; curses must neither look at it nor cut an update short for it.
  typeahead(-1);
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  modes.c_lflag |= ISIG;  // Ctrl+C, Ctrl+Z and Ctrl+\ stay signals
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  def_prog_mode();
  // Until it has once been suspended and resumed, curses flushes its output after every cursor
  // motion. Suspended before its first update (which costs only the switch to the alternate
  // screen and back), it sends each later frame in one write.
  endwin();
  leaveok(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  curs_set(0);
  cursor_shown_ = false;
  curses_->SetUpColours(colours_);
  curses_->PrepareGlyphs();
  std::string crash_restore;
  AppendCapability(crash_restore, "sgr0");
  AppendCapability(crash_restore, "cnorm");
  AppendCapability(crash_restore, "rmcup");
  crash_restore += kEndSynchronized;
  signals_.SetCrashRestoreBytes(crash_restore);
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
  if (!curses_) Activate();
  Show();
  if (frame.beeps > 0 && running_ && !lent_) beep();
}

void Terminal::ServiceSignals() {
  HandleNoted(signals_.Take());
  if (needs_full_ && running_ && !lent_ && have_frame_) Show();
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
  LeaveBy(SIGHUP);
}

void Terminal::Restore() {
  if (curses_ && running_) endwin();
  running_ = false;
  signals_.SetCrashRestoreBytes({});
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  signals_.Release();
}

// A stop or a continue is acted on at once, as anywhere else: the command runs on meanwhile,
// in a session of its own. An ending signal is answered only once the command has ended.
pc::CommandInterruption Terminal::ReachSafePointDuringCommand() {
  NotedSignals noted = signals_.Take();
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
  if (needs_full_ && running_ && !lent_ && have_frame_ && layout_.fits) Show();
  if (leave == 0) return pc::CommandInterruption::kNone;
  if (leave == SIGINT || leave == SIGQUIT) return pc::CommandInterruption::kEndCommand;
  signals_.KeepForLater(leave);
  return pc::CommandInterruption::kEndCommandThenProgram;
}

void Terminal::Suspend() {
  if (curses_ && running_) endwin();
  running_ = false;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  SignalRelay::StopProcess();
}

// After a stop, or a continue after someone else stopped the program: the modes and the whole
// screen are put back, since the shell may have changed both meanwhile.
void Terminal::TakeBack() {
  if (lent_) return;  // the interpreter has the terminal; it is taken back when it ends
  if (!curses_) {
    ApplyEarlyMode();
    return;
  }
  // Refreshing after endwin returns curses to the alternate screen by itself.
  reset_prog_mode();
  running_ = true;
  Resize();
}

void Terminal::Resize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resizeterm(size.ws_row, size.ws_col);
  }
  layout_ = LayoutFor(LINES, COLS);
  needs_full_ = true;
}

void Terminal::Show() {
  if (!running_ || lent_) return;
  while (!layout_.fits) {
    ShowEnlargeRequest();
    WaitForSignal();
    HandleNoted(signals_.Take());
    if (!running_ || lent_) return;
  }
  if (!have_frame_) return;
  if (styles_mode_ != frame_mode_) {
    curses_->PrepareStyles(frame_mode_);
    styles_mode_ = frame_mode_;
    needs_full_ = true;
  }
  PaintFrame(needs_full_);
  needs_full_ = false;
}

// Too small a terminal waits for a resize (or any other signal); keys typed meanwhile stay
// unread in the terminal.
void Terminal::WaitForSignal() {
  std::array<pollfd, 2> waits = {pollfd{signals_.WakeFd(), POLLIN, 0}, pollfd{STDIN_FILENO, 0, 0}};
  if (poll(waits.data(), waits.size(), -1) < 0) return;
  if (waits[1].revents & (POLLHUP | POLLERR | POLLNVAL)) InputEnded();
}

void Terminal::ShowEnlargeRequest() {
  werase(stdscr);
  const std::string request = EnlargeRequest(LINES, COLS);
  mvwaddnstr(stdscr, 0, 0, request.c_str(), static_cast<int>(request.size()));
  leaveok(stdscr, TRUE);
  if (cursor_shown_) {
    curs_set(0);
    cursor_shown_ = false;
  }
  clearok(curscr, TRUE);
  wrefresh(stdscr);
  needs_full_ = true;
}

void Terminal::PaintFrame(bool full) {
  if (full) werase(stdscr);
  int changed_rows = 0;
  for (int row = 0; row < layout_.rows; ++row) {
    const auto begin = frame_cells_.begin() + row * kRowBytes;
    if (!full && std::equal(begin, begin + kRowBytes, shown_cells_.begin() + row * kRowBytes))
      continue;
    ++changed_rows;
    curses_->PutRow(&*begin, layout_.top + row, layout_.left, unicode_);
  }
  const bool wants_cursor = frame_cursor_.visible && frame_cursor_.row < layout_.rows;
  const bool cursor_moved =
      frame_cursor_.row != shown_cursor_.row || frame_cursor_.column != shown_cursor_.column;
  if (!full && changed_rows == 0 && wants_cursor == cursor_shown_ &&
      (!wants_cursor || !cursor_moved))
    return;

  if (wants_cursor) {
    leaveok(stdscr, FALSE);
    wmove(stdscr, layout_.top + frame_cursor_.row, layout_.left + frame_cursor_.column);
  } else {
    leaveok(stdscr, TRUE);
  }
  if (full) clearok(curscr, TRUE);
  const bool synchronized = full || changed_rows > 1;
  if (synchronized) WriteAll(kBeginSynchronized);
  // The cursor is hidden before an update and shown after it, so it never flickers elsewhere.
  if (!wants_cursor && cursor_shown_) curs_set(0);
  wrefresh(stdscr);
  if (wants_cursor && !cursor_shown_) curs_set(1);
  cursor_shown_ = wants_cursor;
  if (synchronized) WriteAll(kEndSynchronized);
  shown_cells_ = frame_cells_;
  shown_cursor_ = frame_cursor_;
}

void Terminal::ReleaseTerminal(int row, int column) {
  lent_ = true;
  if (!curses_ || !running_) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
    return;
  }
  // Through curses, so that it knows the attributes and the cursor it leaves behind.
  vid_attr(A_NORMAL, 0, nullptr);
  std::fflush(stdout);
  if (!cursor_shown_) curs_set(1);
  cursor_shown_ = true;
  const int y = layout_.fits ? std::clamp(layout_.top + row - 1, 0, LINES - 1) : 0;
  const int x = layout_.fits ? std::clamp(layout_.left + column - 1, 0, COLS - 1) : 0;
  mvcur(-1, -1, y, x);
  std::fflush(stdout);
  reset_shell_mode();
}

void Terminal::ReclaimTerminal() {
  lent_ = false;
  if (!curses_ || !running_) {
    if (!curses_) ApplyEarlyMode();
    return;
  }
  reset_prog_mode();
  Resize();  // the size may have changed while the interpreter had the terminal
  Show();
}

}  // namespace terminal
