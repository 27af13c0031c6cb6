/*
 * Replays logged terminal output in a libvterm emulator, cuts it into frames and prices each from
 * the screens on either side of it. Replay walks the entries, OutputChunk looks for
 * synchronized-output markers and decides where frames end, Feed opens a frame on its first bytes,
 * and CloseFrame compares the two snapshots and asks for the least costs. The emulator, the marker
 * tail and the acknowledgement flag carry over from one Replay to the next, so episodes have to be
 * replayed in the order they were recorded.
 */
#include "frame_analyzer.h"

#include <vterm.h>

#include <algorithm>
#include <string_view>

#include "pc/code_page_437.h"

namespace bench {
namespace {

constexpr std::string_view kBeginSynchronized = "\x1b[?2026h";
constexpr std::string_view kEndSynchronized = "\x1b[?2026l";
constexpr std::string_view kAcknowledgementRequest = "\x1b[5n";

// `user` is the analyzer the constructor registered. Returning 1 accepts the property; libvterm
// drops a change that the callback refuses with 0.
int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* analyzer = static_cast<FrameAnalyzer*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) analyzer->NoteCursorVisible(value->boolean != 0);
  if (prop == VTERM_PROP_ALTSCREEN) analyzer->NoteAlternateScreen(value->boolean != 0);
  return 1;
}

// The emulator's answers (to CSI 5 n and the like) go nowhere: the real terminal answers.
void DiscardAnswer(const char*, size_t, void*) {}

// The default test comes first because libvterm marks defaults with a flag on top of an indexed or
// RGB colour; tested later, a default would pass for an explicit colour.
Colour ColourFrom(const VTermColor& colour, bool foreground) {
  Colour out;
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return out;
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    out.kind = Colour::Kind::kIndexed;
    out.index = colour.indexed.idx;
    return out;
  }
  out.kind = Colour::Kind::kRgb;
  out.red = colour.rgb.red;
  out.green = colour.rgb.green;
  out.blue = colour.rgb.blue;
  return out;
}

bool SameCells(const TerminalState& a, const TerminalState& b) {
  if (a.rows != b.rows || a.columns != b.columns) return false;
  for (size_t i = 0; i < a.cells.size(); ++i) {
    if (!LookAlike(a.cells[i], b.cells[i])) return false;
  }
  return true;
}

// A hidden cursor's position and the pen do not count, so a frame that changes nothing else leaves
// the screen the same.
bool SameScreen(const TerminalState& a, const TerminalState& b) {
  if (a.cursor_visible != b.cursor_visible || a.alternate_screen != b.alternate_screen)
    return false;
  if (b.cursor_visible && a.cursor != b.cursor) return false;
  return SameCells(a, b);
}

}  // namespace

void FrameAnalyzer::VTermDeleter::operator()(::VTerm* vt) const {
  vterm_free(vt);
}

// The callbacks go in before the reset, so that the properties the reset announces already reach
// this object. libvterm keeps `this`, so the object must stay where it was built.
FrameAnalyzer::FrameAnalyzer(int rows, int columns, SequenceLengths caps)
    : caps_(std::move(caps)), rows_(rows), columns_(columns) {
  vterm_.reset(vterm_new(rows, columns));
  vterm_set_utf8(vterm_.get(), 1);
  vterm_output_set_callback(vterm_.get(), &DiscardAnswer, nullptr);
  VTermScreen* screen = vterm_obtain_screen(vterm_.get());
  // Static because libvterm stores the pointer, not a copy of the table.
  static const VTermScreenCallbacks kCallbacks = [] {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = &SetTermProp;
    return callbacks;
  }();
  vterm_screen_set_callbacks(screen, &kCallbacks, this);
  // Without this libvterm has no second buffer, refuses the switch and does not report it to
  // SetTermProp.
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
}

FrameAnalyzer::~FrameAnalyzer() = default;

// libvterm counts rows and columns from 0 and TerminalState from 1, so its cell (0, 0) becomes
// At(1, 1). The pen is read from the emulator's state, since the one in force may differ from the
// look of every cell on screen.
TerminalState FrameAnalyzer::Snapshot() const {
  TerminalState grid(rows_, columns_);
  VTermScreen* screen = vterm_obtain_screen(vterm_.get());
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      VTermScreenCell source{};
      if (!vterm_screen_get_cell(screen, VTermPos{row, column}, &source)) continue;
      TerminalCell& cell = grid.At(row + 1, column + 1);
      // A wide glyph's second half has no character of its own and costs nothing.
      if (source.chars[0] == UINT32_MAX) {
        cell.glyph = "";
      } else {
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && source.chars[i] != 0; ++i)
          pc::AppendUtf8(cell.glyph, source.chars[i]);
      }
      cell.look.foreground = ColourFrom(source.fg, true);
      cell.look.background = ColourFrom(source.bg, false);
      cell.look.bold = source.attrs.bold != 0;
      cell.look.italic = source.attrs.italic != 0;
      cell.look.underline = source.attrs.underline != 0;
      cell.look.blink = source.attrs.blink != 0;
      cell.look.reverse = source.attrs.reverse != 0;
      cell.look.strike = source.attrs.strike != 0;
    }
  }
  VTermState* state = vterm_obtain_state(vterm_.get());
  VTermPos cursor{};
  vterm_state_get_cursorpos(state, &cursor);
  grid.cursor = {cursor.row + 1, cursor.col + 1};
  grid.cursor_visible = cursor_visible_;
  grid.alternate_screen = alternate_screen_;
  const auto flag = [state](VTermAttr attribute) {
    VTermValue value{};
    vterm_state_get_penattr(state, attribute, &value);
    return value.boolean != 0;
  };
  VTermValue value{};
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  grid.pen.foreground = ColourFrom(value.color, true);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  grid.pen.background = ColourFrom(value.color, false);
  // Underline comes back as a style number, so any style but none counts.
  vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &value);
  grid.pen.underline = value.number != 0;
  grid.pen.bold = flag(VTERM_ATTR_BOLD);
  grid.pen.italic = flag(VTERM_ATTR_ITALIC);
  grid.pen.blink = flag(VTERM_ATTR_BLINK);
  grid.pen.reverse = flag(VTERM_ATTR_REVERSE);
  grid.pen.strike = flag(VTERM_ATTR_STRIKE);
  return grid;
}

void FrameAnalyzer::Feed(std::string_view bytes, Clock::time_point time,
                         std::optional<int64_t> writes) {
  if (bytes.empty()) return;
  if (!frame_open_) {
    frame_open_ = true;
    frame_ = Frame{};
    frame_.first_byte = time;
    // Taken before the bytes reach the emulator, or the frame's own first changes would count as
    // already there.
    frame_before_ = Snapshot();
    frame_bytes_.clear();
  }
  vterm_input_write(vterm_.get(), bytes.data(), bytes.size());
  frame_.last_byte = time;
  frame_.bytes += static_cast<int64_t>(bytes.size());
  if (writes) frame_.writes_at_end = writes;
  frame_bytes_.append(bytes);
}

void FrameAnalyzer::CloseFrame(Episode& episode) {
  if (!frame_open_) return;
  frame_open_ = false;
  const TerminalState after = Snapshot();
  frame_.asks_acknowledgement = frame_bytes_.find(kAcknowledgementRequest) != std::string::npos;
  // Once set it stays set, and it is set before pricing, so the first frame that asks is already
  // charged for its request.
  acknowledging_ = acknowledging_ || frame_.asks_acknowledgement;
  frame_.changes_screen = !SameScreen(frame_before_, after);
  frame_.changes_cells = !SameCells(frame_before_, after);
  if (frame_before_.rows == after.rows && frame_before_.columns == after.columns)
    frame_.least = LeastForUpdate(caps_, frame_before_, after, acknowledging_);
  frame_.least_as_repaint = LeastForRepaint(caps_, frame_before_, after, acknowledging_);
  episode.bytes += frame_.bytes;
  episode.frames.push_back(frame_);
}

// A program writes a frame in one go, so what one read brings is kept together: bytes just
// before a block or just after it in the same read belong to that block's frame.
void FrameAnalyzer::OutputChunk(Episode& episode, const LogEntry& entry) {
  // A pause of exactly kFrameGap still joins; inside a block no pause ends the frame.
  if (frame_open_ && !in_sync_ && last_output_ && entry.time - *last_output_ > kFrameGap)
    CloseFrame(episode);
  last_output_ = entry.time;
  bool carried = frame_open_ && !in_sync_;  // the open frame holds bytes of earlier reads
  bool close_after_read = false;
  const std::string_view chunk = entry.bytes;
  // The tail lets a marker split across reads be found: with ESC [ ? 20 in the last read and 26 h
  // in this one, it is whole only here. Positions in `window` less `offset` are positions in
  // `chunk`, negative for bytes already fed.
  const std::string window = tail_ + entry.bytes;
  const auto offset = static_cast<std::ptrdiff_t>(tail_.size());
  std::ptrdiff_t fed = 0;
  const auto feed_to = [&](std::ptrdiff_t end) {
    if (end <= fed) return;
    Feed(chunk.substr(static_cast<size_t>(fed), static_cast<size_t>(end - fed)), entry.time,
         entry.writes_so_far);
    fed = end;
  };
  for (size_t at = 0; at < window.size();) {
    const size_t begin = window.find(kBeginSynchronized, at);
    const size_t end = window.find(kEndSynchronized, at);
    if (begin == std::string::npos && end == std::string::npos) break;
    // npos is the largest value, so a marker that is absent compares as the later one.
    if (begin < end) {
      // A block starts: what earlier reads left open outside any block was a frame of its own.
      const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(begin) - offset;
      // A negative start means the marker began in the last read; its first bytes are in the open
      // frame, and closing now would cut it in two.
      if (carried && start >= 0) CloseFrame(episode);
      carried = false;
      close_after_read = false;
      in_sync_ = true;
      at = begin + kBeginSynchronized.size();
    } else {
      at = end + kEndSynchronized.size();
      feed_to(static_cast<std::ptrdiff_t>(at) - offset);
      in_sync_ = false;
      // Another block later in this read (or starting at its very end) is another frame;
      // otherwise the rest of the read is this one's.
      const std::string_view rest = std::string_view(window).substr(at);
      // The prefix test sees a begin marker cut off by the read, say a rest of ESC [ ? 20. An
      // empty rest is a prefix too, so it is excluded.
      if (window.find(kBeginSynchronized, at) != std::string::npos ||
          (!rest.empty() && kBeginSynchronized.starts_with(rest))) {
        CloseFrame(episode);
      } else {
        close_after_read = true;
      }
    }
  }
  feed_to(static_cast<std::ptrdiff_t>(chunk.size()));
  if (close_after_read) CloseFrame(episode);
  // Seven bytes hold any unfinished marker but never a whole one, so no marker is found twice.
  const size_t keep = std::min(window.size(), kBeginSynchronized.size() - 1);
  tail_ = window.substr(window.size() - keep);
}

Episode FrameAnalyzer::Replay(const std::vector<LogEntry>& entries) {
  Episode episode;
  episode.before = Snapshot();
  for (const LogEntry& entry : entries) {
    switch (entry.kind) {
      case LogEntry::Kind::kOutput:
        OutputChunk(episode, entry);
        break;
      case LogEntry::Kind::kResize:
        // Closed first, so that a frame's two snapshots have one size; `rows_` and `columns_` then
        // follow the emulator, because Snapshot reads by them.
        CloseFrame(episode);
        vterm_set_size(vterm_.get(), entry.rows, entry.columns);
        rows_ = entry.rows;
        columns_ = entry.columns;
        break;
      case LogEntry::Kind::kKey:
      case LogEntry::Kind::kSignal:
        // Output after a key or signal starts a new frame, but a block stays whole.
        if (!in_sync_) CloseFrame(episode);
        break;
    }
  }
  // An episode ends quiet, so whatever is open is complete as far as it will be.
  CloseFrame(episode);
  // An unfinished block must not keep pauses and keys from closing the next episode's frames.
  in_sync_ = false;
  episode.after = Snapshot();
  episode.acknowledging = acknowledging_;
  return episode;
}

// What changed and changed back in between costs nothing here. After a resize the cells no longer
// correspond, so a whole repaint is priced.
LeastBytes FrameAnalyzer::LeastAsOneUpdate(const Episode& episode) const {
  if (episode.before.rows != episode.after.rows || episode.before.columns != episode.after.columns)
    return LeastForRepaint(caps_, episode.before, episode.after, episode.acknowledging);
  return LeastForUpdate(caps_, episode.before, episode.after, episode.acknowledging);
}

// A cell changed in two frames is paid for twice.
LeastBytes FrameAnalyzer::LeastFrameByFrame(const Episode& episode) {
  LeastBytes least;
  for (const Frame& frame : episode.frames) least += frame.least;
  return least;
}

LeastBytes FrameAnalyzer::LeastAsRepaint(const Episode& episode) const {
  return LeastForRepaint(caps_, episode.before, episode.after, episode.acknowledging);
}

}  // namespace bench
