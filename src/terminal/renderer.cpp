#include "terminal/renderer.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "pc/ascii_glyphs.h"
#include "pc/code_page_437.h"
#include "pc/video_adapter.h"

namespace terminal {
namespace {

constexpr int32_t kDefaultColour = -1;  // the terminal's own, as in the margins
constexpr int32_t kUnknownColour = std::numeric_limits<int32_t>::min();

constexpr uint8_t kBold = 1;
constexpr uint8_t kBlink = 2;
constexpr uint8_t kReverse = 4;
constexpr uint8_t kUnderline = 8;

constexpr int kColumns = pc::kScreenColumns;
constexpr uint16_t kDefaultStyle = 0;

template <typename Style>
bool InOwnColours(const Style& style) {
  return style.foreground == kDefaultColour && style.background == kDefaultColour;
}

uint8_t AttributesOf(const CellStyle& style) {
  return static_cast<uint8_t>((style.bold ? kBold : 0) | (style.blink ? kBlink : 0) |
                              (style.reverse ? kReverse : 0) | (style.underline ? kUnderline : 0));
}

// "38;2;R;G;B" or "48;2;R;G;B" at `at`; returns the end.
char* DirectColour(char* at, char* end, int32_t rgb, bool foreground) {
  *at++ = foreground ? '3' : '4';
  *at++ = '8';
  *at++ = ';';
  *at++ = '2';
  for (const int shift : {16, 8, 0}) {
    *at++ = ';';
    at = std::to_chars(at, end, (rgb >> shift) & 0xFF).ptr;
  }
  return at;
}

}  // namespace

ColourDepth ColourDepthFor(const TerminalCapabilities& capabilities, const char* no_color,
                           const char* colorterm) {
  if (no_color != nullptr && *no_color != '\0') return ColourDepth::kNone;
  const bool settable = (!capabilities.setaf.empty() && !capabilities.setab.empty()) ||
                        (!capabilities.setf.empty() && !capabilities.setb.empty());
  if (capabilities.colours < 8 || !settable) return ColourDepth::kNone;
  const std::string_view direct = colorterm != nullptr ? colorterm : "";
  if (direct == "truecolor" || direct == "24bit") return ColourDepth::kDirect;
  return capabilities.colours >= 16 ? ColourDepth::kSixteen : ColourDepth::kEight;
}

Renderer::Renderer(const TerminalCapabilities& capabilities, const RendererOptions& options)
    : caps_(capabilities), moves_(capabilities), options_(options) {
  if (options_.unicode || caps_.smacs.empty() || caps_.rmacs.empty()) {
    caps_.smacs.clear();
    caps_.rmacs.clear();
    caps_.enacs.clear();
  }
  reset_ends_line_drawing_ =
      !caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) != std::string::npos;
  PrepareGlyphs(options_.one_column);
  styles_.reserve(1 + 2 * 256);
  PrepareStyles(pc::kColourTextMode);
  // A full repaint of the largest frame fits, so no frame ever has to grow the buffer.
  output_.reserve(64 * 1024);
  shown_.fill(kUnknownLook);
  wanted_.fill(kUnknownLook);
  Forget();
}

void Renderer::PrepareLineDrawing(std::array<char, 128>& map) const {
  // acsc pairs each line-drawing key with the character that shows it in the terminal's
  // alternate set; only printable ASCII is taken, so no byte above 127 is ever sent.
  const std::string& pairs = caps_.acsc;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const auto key = static_cast<unsigned char>(pairs[i]);
    const auto shown = static_cast<unsigned char>(pairs[i + 1]);
    if (key < map.size() && shown >= 0x20 && shown < 0x7F) map[key] = static_cast<char>(shown);
  }
}

void Renderer::PrepareGlyphs(bool (*one_column)(char32_t)) {
  std::array<char, 128> line_drawing{};
  if (!caps_.smacs.empty()) PrepareLineDrawing(line_drawing);
  for (int byte = 0; byte < 256; ++byte) {
    const pc::AsciiGlyph fallback = pc::AsciiFallback(static_cast<uint8_t>(byte));
    Glyph& glyph = glyphs_[byte];
    std::string bytes;
    if (options_.unicode) {
      const char32_t code_point = pc::Cp437ToUnicode(static_cast<uint8_t>(byte));
      if (one_column == nullptr || one_column(code_point)) {
        pc::AppendUtf8(bytes, code_point);
      } else {
        bytes = fallback.ascii;
      }
    } else if (fallback.line_drawing != 0 &&
               line_drawing[static_cast<unsigned char>(fallback.line_drawing)] != 0) {
      bytes = line_drawing[static_cast<unsigned char>(fallback.line_drawing)];
      glyph.line_drawing = true;
    } else {
      bytes = fallback.ascii;
    }
    glyph.length = static_cast<uint8_t>(std::min(bytes.size(), glyph.bytes.size()));
    std::copy_n(bytes.begin(), glyph.length, glyph.bytes.begin());
    glyph.repeatable =
        !glyph.line_drawing && glyph.length == 1 && static_cast<unsigned char>(bytes[0]) < 0x80;
  }
  // Bytes that show alike are one glyph, so a change between them costs nothing.
  for (int byte = 0; byte < 256; ++byte) {
    int first = 0;
    while (!(glyphs_[first] == glyphs_[byte])) ++first;
    canonical_glyph_[byte] = static_cast<uint8_t>(first);
  }
  space_glyph_ = canonical_glyph_[' '];
}

uint16_t Renderer::Intern(const Style& style) {
  const auto found = std::find(styles_.begin(), styles_.end(), style);
  if (found != styles_.end()) return static_cast<uint16_t>(found - styles_.begin());
  styles_.push_back(style);
  return static_cast<uint16_t>(styles_.size() - 1);
}

void Renderer::PrepareStyles(uint8_t video_mode) {
  styles_.clear();
  styles_.push_back({kDefaultColour, kDefaultColour, 0, true});  // kDefaultStyle
  const bool coloured =
      video_mode != pc::kMonochromeTextMode && options_.depth != ColourDepth::kNone;
  // An attribute the terminal cannot set, or cannot reset, is not asked for.
  uint8_t settable = 0;
  if (!caps_.sgr0.empty()) {
    if (!caps_.bold.empty()) settable |= kBold;
    if (!caps_.blink.empty()) settable |= kBlink;
    if (!caps_.rev.empty()) settable |= kReverse;
    if (!caps_.smul.empty()) settable |= kUnderline;
  }
  for (int attribute = 0; attribute < 256; ++attribute) {
    const CellStyle cell = StyleFor(static_cast<uint8_t>(attribute), video_mode, options_.depth);
    Style style{coloured ? cell.foreground : kDefaultColour,
                coloured ? cell.background : kDefaultColour,
                static_cast<uint8_t>(AttributesOf(cell) & settable), false};
    hides_glyph_[attribute] = cell.blank;
    attribute_style_[attribute] = Intern(style);
    if ((style.attributes & (kReverse | kUnderline)) == 0) {
      style.attributes = 0;
      style.plain_blank = true;
    }
    blank_style_[attribute] = Intern(style);
  }
  styles_mode_ = video_mode;
}

Renderer::Look Renderer::LookOf(uint8_t character, uint8_t attribute) const {
  const uint16_t glyph = hides_glyph_[attribute] ? space_glyph_ : canonical_glyph_[character];
  const uint16_t style =
      glyph == space_glyph_ ? blank_style_[attribute] : attribute_style_[attribute];
  return Look{glyph} << 16 | style;
}

bool Renderer::IsPlainBlank(Look look) const {
  return look != kUnknownLook && GlyphOf(look) == space_glyph_ &&
         styles_[StyleOf(look)].plain_blank;
}

// Whether an erase leaves this blank: on every terminal in its own colours, and in the current
// background only where the entry says erasing takes it (bce).
bool Renderer::CanErase(uint16_t style) const {
  const Style& s = styles_[style];
  return s.plain_blank && (InOwnColours(s) || caps_.erases_in_background);
}

// Erasing to the end of the line also erases the margin to the screen's right, which keeps the
// terminal's own colours.
bool Renderer::ClearsToLineEnd(uint16_t style) const {
  return !caps_.el.empty() && CanErase(style) &&
         (layout_.left + kColumns == terminal_columns_ || InOwnColours(styles_[style]));
}

void Renderer::Place(const ScreenLayout& layout, int terminal_rows, int terminal_columns) {
  layout_ = layout;
  terminal_rows_ = terminal_rows;
  terminal_columns_ = terminal_columns;
  // Without the newline glitch, writing the last cell of the last row would scroll the screen.
  bottom_right_scrolls_ = caps_.auto_margins && !caps_.eats_newline_glitch &&
                          layout.top + layout.rows == terminal_rows &&
                          layout.left + kColumns == terminal_columns;
  repaint_ = true;
}

void Renderer::TakeTerminal() {
  Forget();
  entering_ = true;
}

void Renderer::Forget() {
  repaint_ = true;
  pen_ = {kUnknownColour, kUnknownColour, -1, caps_.smacs.empty() ? 0 : -1};
  cursor_ = {};
  cursor_visible_ = -1;
}

void Renderer::Begin() {
  output_.clear();
  if (!entering_) return;
  output_.append(caps_.smcup);
  output_.append(caps_.enacs);
  entering_ = false;
}

std::string_view Renderer::Render(const pc::ScreenFrame& frame) {
  output_.clear();
  if (!layout_.fits) return {};
  if (frame.video_mode != styles_mode_) {
    PrepareStyles(frame.video_mode);
    repaint_ = true;
  }
  WantLooks(frame);
  const int last = ShownRows() * kColumns - 1;
  if (!repaint_ && bottom_right_scrolls_) wanted_[last] = shown_[last];
  const bool synchronized = (repaint_ ? ShownRows() : ChangedRows()) > 1;
  const bool wants_cursor = frame.cursor.visible && frame.cursor.row < ShownRows();

  Begin();
  Out out(&output_);
  if (synchronized) out.Put(kBeginSynchronized);
  // Hidden first, so that it is never seen moving across the screen.
  if (!wants_cursor && cursor_visible_ != 0) {
    out.Put(caps_.civis);
    cursor_visible_ = 0;
  }
  if (repaint_) {
    ClearForRepaint(out);
    if (bottom_right_scrolls_) wanted_[last] = shown_[last];
    repaint_ = false;
  }
  for (int row = 0; row < ShownRows(); ++row) DrawRow(out, row);
  if (wants_cursor) PlaceCursor(out, frame.cursor);
  if (frame.beeps > 0) out.Put(caps_.bel);
  if (synchronized) out.Put(kEndSynchronized);
  return output_;
}

void Renderer::WantLooks(const pc::ScreenFrame& frame) {
  const int cells = ShownRows() * kColumns;
  for (int i = 0; i < cells; ++i) {
    wanted_[i] = LookOf(frame.cells[static_cast<size_t>(i) * 2],
                        frame.cells[static_cast<size_t>(i) * 2 + 1]);
  }
}

int Renderer::ChangedRows() const {
  int changed = 0;
  for (int row = 0; row < ShownRows(); ++row) {
    const auto begin = row * kColumns;
    if (!std::equal(wanted_.begin() + begin, wanted_.begin() + begin + kColumns,
                    shown_.begin() + begin))
      ++changed;
  }
  return changed;
}

// A cleared screen to draw on. Where the screen covers the whole terminal and erasing takes the
// background, it is cleared to the commonest blank of the frame, which then needs no drawing.
void Renderer::ClearForRepaint(Out& out) {
  PutReset(out, pen_);
  if (caps_.clear.empty()) {
    shown_.fill(kUnknownLook);
    cursor_ = {};
    return;
  }
  const bool covers_terminal = layout_.top == 0 && layout_.left == 0 &&
                               terminal_rows_ == ShownRows() && terminal_columns_ == kColumns;
  const uint16_t fill =
      covers_terminal && caps_.erases_in_background && options_.depth != ColourDepth::kNone
          ? CommonestErasableBlank()
          : kDefaultStyle;
  PutPen(out, pen_, fill);
  out.Put(caps_.clear);
  cursor_ = {0, 0};
  shown_.fill(Look{space_glyph_} << 16 | fill);
}

uint16_t Renderer::CommonestErasableBlank() const {
  std::array<uint16_t, 1 + 2 * 256> counts{};
  const int cells = ShownRows() * kColumns;
  for (int i = 0; i < cells; ++i) {
    if (IsPlainBlank(wanted_[i]) && CanErase(StyleOf(wanted_[i]))) ++counts[StyleOf(wanted_[i])];
  }
  const auto commonest = std::max_element(counts.begin(), counts.end());
  return *commonest == 0 ? kDefaultStyle : static_cast<uint16_t>(commonest - counts.begin());
}

void Renderer::DrawRow(Out& out, int row) {
  const int base = row * kColumns;
  for (int column = 0; column < kColumns;) {
    if (wanted_[base + column] == shown_[base + column]) {
      ++column;
    } else {
      column = DrawFrom(out, row, column);
    }
  }
}

// Draws the changed cells from `column` on until the first unchanged one, and returns the column
// after the last cell drawn. A run of cells alike may be drawn by one repeat or one erase, which
// may also cover unchanged cells alike in between.
int Renderer::DrawFrom(Out& out, int row, int column) {
  const int base = row * kColumns;
  const int terminal_row = layout_.top + row;
  while (column < kColumns && wanted_[base + column] != shown_[base + column]) {
    MoveTo(out, terminal_row, layout_.left + column);
    const Look look = wanted_[base + column];
    const Glyph& glyph = glyphs_[GlyphOf(look)];
    // `same`: cells alike from here; `through`: up to the last changed one of them; `run`: the
    // changed ones before the first unchanged; `printed`: the bytes of drawing them one by one.
    int same = 1;
    int through = 1;
    int run = 1;
    while (column + same < kColumns && wanted_[base + column + same] == look) {
      if (shown_[base + column + same] != look) {
        through = same + 1;
        if (run == same) run = same + 1;
      }
      ++same;
    }
    size_t printed = 0;
    for (int i = 0, gap = 0; i < through; ++i) {
      if (shown_[base + column + i] == look) {
        ++gap;
        continue;
      }
      if (gap > 0) printed += std::min<size_t>(gap * glyph.length, Cost(caps_.cuf, gap));
      gap = 0;
      printed += glyph.length;
    }
    // A repeat that stops just short of the terminal's last column is taken by some terminals
    // (libvterm's, so every terminal built on it) as having filled it, and the next glyph wraps;
    // so such a repeat leaves its last cell to be written on its own.
    const int repeats =
        layout_.left + column + through == terminal_columns_ - 1 ? through - 1 : through;
    const size_t repeated = glyph.repeatable && repeats > 1
                                ? Cost(caps_.rep, glyph.bytes[0], repeats) +
                                      static_cast<size_t>(through - repeats) * glyph.length
                                : kImpossible;
    size_t erased = kImpossible;
    size_t erased_to_end = kImpossible;
    if (IsPlainBlank(look) && CanErase(StyleOf(look))) {
      erased = Cost(caps_.ech, through);
      // The erase leaves the cursor where it was; a change right after the erased cells then
      // needs a move.
      const int after = column + through;
      if (after < kColumns && wanted_[base + after] != shown_[base + after])
        erased += moves_.RightCost(layout_.left + column, layout_.left + after);
      if (column + same == kColumns && ClearsToLineEnd(StyleOf(look)))
        erased_to_end = caps_.el.size();
    }
    const size_t cheapest = std::min({printed, repeated, erased, erased_to_end});
    PutPen(out, pen_, StyleOf(look));
    if (cheapest == erased_to_end) {
      out.Put(caps_.el);
      std::fill(shown_.begin() + base + column, shown_.begin() + base + kColumns, look);
      return kColumns;
    }
    if (cheapest == erased) {
      Put(out, caps_.ech, through);
    } else if (cheapest == repeated) {
      PutLineDrawing(out, pen_, false);
      Put(out, caps_.rep, glyph.bytes[0], repeats);
      for (int i = repeats; i < through; ++i) PutGlyph(out, pen_, GlyphOf(look));
      Advance(cursor_, through);
    } else {
      through = run;
      for (int i = 0; i < run; ++i) PutGlyph(out, pen_, GlyphOf(look));
      Advance(cursor_, run);
    }
    std::fill(shown_.begin() + base + column, shown_.begin() + base + column + through, look);
    column += through;
  }
  return column;
}

void Renderer::PlaceCursor(Out& out, const pc::CursorState& cursor) {
  MoveTo(out, layout_.top + cursor.row, layout_.left + cursor.column);
  if (cursor_visible_ != 1) {
    out.Put(caps_.cnorm);
    cursor_visible_ = 1;
  }
}

std::string_view Renderer::RenderEnlargeRequest(std::string_view text) {
  Begin();
  Out out(&output_);
  PutReset(out, pen_);
  PutPen(out, pen_, kDefaultStyle);
  if (caps_.clear.empty()) {
    Put(out, caps_.cup, 0, 0);
  } else {
    out.Put(caps_.clear);
  }
  out.Put(text);
  if (cursor_visible_ != 0) {
    out.Put(caps_.civis);
    cursor_visible_ = 0;
  }
  cursor_ = {};
  repaint_ = true;
  return output_;
}

std::string_view Renderer::RenderHandOver(int row, int column) {
  output_.clear();
  if (entering_) {  // never taken over since it was last let go
    entering_ = false;
    return {};
  }
  Out out(&output_);
  if (pen_.line_drawing != 0) out.Put(caps_.rmacs);
  PutReset(out, pen_);
  if (options_.depth != ColourDepth::kNone) out.Put(caps_.op);
  Put(out, caps_.cup, row, column);
  out.Put(caps_.cnorm);
  Forget();
  return output_;
}

std::string_view Renderer::RenderRelease() {
  RenderHandOver(std::max(terminal_rows_ - 1, 0), 0);
  if (!output_.empty()) output_.append(caps_.rmcup);
  return output_;
}

void Renderer::PutReset(Out& out, Pen& pen) const {
  out.Put(caps_.sgr0);
  pen.attributes = 0;
  pen.foreground = kUnknownColour;
  pen.background = kUnknownColour;
  if (!caps_.smacs.empty()) pen.line_drawing = reset_ends_line_drawing_ ? 0 : -1;
}

void Renderer::PutPen(Out& out, Pen& pen, uint16_t style_index) const {
  const Style& style = styles_[style_index];
  // Bold and blink do not show on a plain blank, so they need not be turned off for one.
  const int showing = style.plain_blank ? (kReverse | kUnderline) : 0xFF;
  if (pen.attributes < 0 || (pen.attributes & ~style.attributes & showing) != 0) PutReset(out, pen);
  const int missing = style.attributes & ~pen.attributes;
  if (missing & kBold) out.Put(caps_.bold);
  if (missing & kBlink) out.Put(caps_.blink);
  if (missing & kReverse) out.Put(caps_.rev);
  if (missing & kUnderline) out.Put(caps_.smul);
  pen.attributes |= missing;
  if (options_.depth != ColourDepth::kNone) PutColours(out, pen, style);
}

void Renderer::PutColours(Out& out, Pen& pen, const Style& style) const {
  if (style.foreground == kDefaultColour) {
    if (pen.foreground == kDefaultColour && pen.background == kDefaultColour) return;
    if (caps_.op.empty()) {
      PutReset(out, pen);  // no other way back to the terminal's own colours
    } else {
      out.Put(caps_.op);
    }
    pen.foreground = pen.background = kDefaultColour;
    return;
  }
  const bool foreground = pen.foreground != style.foreground;
  const bool background = pen.background != style.background;
  if (foreground && background && options_.depth == ColourDepth::kDirect) {
    std::array<char, 48> text{};
    char* at = text.data();
    *at++ = '\x1b';
    *at++ = '[';
    at = DirectColour(at, text.data() + text.size(), style.foreground, true);
    *at++ = ';';
    at = DirectColour(at, text.data() + text.size(), style.background, false);
    *at++ = 'm';
    out.Put(std::string_view(text.data(), static_cast<size_t>(at - text.data())));
  } else {
    if (foreground) PutColour(out, style.foreground, true);
    if (background) PutColour(out, style.background, false);
  }
  pen.foreground = style.foreground;
  pen.background = style.background;
}

void Renderer::PutColour(Out& out, int32_t colour, bool foreground) const {
  if (options_.depth == ColourDepth::kDirect) {
    std::array<char, 24> text{};
    char* at = text.data();
    *at++ = '\x1b';
    *at++ = '[';
    at = DirectColour(at, text.data() + text.size(), colour, foreground);
    *at++ = 'm';
    out.Put(std::string_view(text.data(), static_cast<size_t>(at - text.data())));
  } else if (!caps_.setaf.empty()) {
    Put(out, foreground ? caps_.setaf : caps_.setab, colour);
  } else {
    // The older strings number the colours in the PC's order.
    Put(out, foreground ? caps_.setf : caps_.setb, AnsiColour(colour & 7) | (colour & 8));
  }
}

void Renderer::PutLineDrawing(Out& out, Pen& pen, bool on) const {
  if (pen.line_drawing == (on ? 1 : 0)) return;
  out.Put(on ? caps_.smacs : caps_.rmacs);
  pen.line_drawing = on ? 1 : 0;
}

void Renderer::PutGlyph(Out& out, Pen& pen, uint16_t glyph_index) const {
  const Glyph& glyph = glyphs_[glyph_index];
  PutLineDrawing(out, pen, glyph.line_drawing);
  out.Put(std::string_view(glyph.bytes.data(), glyph.length));
}

void Renderer::PutCell(Out& out, Pen& pen, Look look) const {
  PutPen(out, pen, StyleOf(look));
  PutGlyph(out, pen, GlyphOf(look));
}

// Where the cursor stands after `cells` glyphs. After the last column, terminals differ (some
// wait for the next glyph to wrap, some have wrapped at once), so only what is sure is kept.
void Renderer::Advance(CursorPlace& cursor, int cells) const {
  cursor.column += cells;
  if (cursor.column < terminal_columns_) return;
  if (!caps_.auto_margins) {
    cursor.column = terminal_columns_ - 1;
  } else if (caps_.eats_newline_glitch) {
    cursor.column = -1;
  } else {
    ++cursor.row;
    cursor.column = 0;
  }
}

int Renderer::GridIndex(int row, int column) const {
  const int grid_row = row - layout_.top;
  const int grid_column = column - layout_.left;
  if (grid_row < 0 || grid_row >= ShownRows() || grid_column < 0 || grid_column >= kColumns)
    return -1;
  return grid_row * kColumns + grid_column;
}

void Renderer::MoveTo(Out& out, int row, int column) {
  const CursorPlace to{row, column};
  if (cursor_ == to) return;
  // Some terminals draw the cursor's way in reverse or underline unless attributes are off.
  if (!caps_.moves_in_attributes && pen_.attributes != 0) PutReset(out, pen_);
  moves_.Put(out, cursor_, to, this);
  cursor_ = to;
}

// Only cells the terminal is known to show, with the pen they need: priced on a copy of the pen,
// written with the pen itself.
bool Renderer::Rewrite(ByteSink& out, int row, int from, int to, size_t limit) {
  Pen priced = pen_;
  Pen& pen = out.Counting() ? priced : pen_;
  const size_t before = out.Size();
  for (int column = from; column < to; ++column) {
    const int index = GridIndex(row, column);
    if (index < 0 || shown_[index] == kUnknownLook) return false;
    PutCell(out, pen, shown_[index]);
    if (out.Size() - before >= limit) return false;
  }
  return true;
}

size_t Renderer::Cost(const std::string& capability, int first, int second) const {
  if (capability.empty()) return kImpossible;
  const std::string_view expanded = ExpandCapability(capability, first, second);
  return expanded.empty() ? kImpossible : expanded.size();
}

void Renderer::Put(Out& out, const std::string& capability, int first, int second) const {
  out.Put(ExpandCapability(capability, first, second));
}

}  // namespace terminal
