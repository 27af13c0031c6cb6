// Our own terminal output: the renderer keeps the cells the terminal shows and, for each frame,
// sends only what differs, by the cheapest sequences the terminal's capabilities offer. It does
// no input or output of its own: each call fills one reusable buffer with the bytes of one frame,
// which the caller sends in one write. A frame always goes from what the terminal shows now to
// the picture asked for, however many pictures were skipped in between.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/display.h"
#include "terminal/colour_map.h"
#include "terminal/cursor_moves.h"
#include "terminal/screen_layout.h"
#include "terminal/terminal_capabilities.h"

namespace terminal {

// DEC private mode 2026: the terminal holds the screen until the update is complete, so no
// half-drawn frame is ever seen; terminals without it ignore the mode. Terminfo has no name
// for it. The end is also what a crash handler sends, should it strike inside a frame.
inline constexpr std::string_view kBeginSynchronized = "\x1b[?2026h";
inline constexpr std::string_view kEndSynchronized = "\x1b[?2026l";

struct RendererOptions {
  // UTF-8 glyphs; otherwise ASCII look-alikes and the terminal's line-drawing set, and never a
  // byte above 127.
  bool unicode = true;
  ColourDepth depth = ColourDepth::kSixteen;
  // Whether the terminal shows a code point in one column; any other glyph is shown by its ASCII
  // look-alike so the screen never shifts. Null: every glyph is.
  bool (*one_column)(char32_t) = nullptr;
};

// How the sixteen colours can be shown: none with NO_COLOR set (to anything but empty) or on a
// terminal without eight colours and the strings to set them; the PC's own with a COLORTERM of
// truecolor or 24bit; otherwise as many of the terminal's as it has.
ColourDepth ColourDepthFor(const TerminalCapabilities& capabilities, const char* no_color,
                           const char* colorterm);

class Renderer final : private CellRewriter {
 public:
  Renderer(const TerminalCapabilities& capabilities, const RendererOptions& options);

  // Where the screen stands on a terminal of this size (at most kLargestPlacedSize each way).
  // The next frame repaints everything.
  void Place(const ScreenLayout& layout, int terminal_rows, int terminal_columns);
  // The next frame first takes the terminal over: the alternate screen, the line-drawing set.
  void TakeTerminal();
  // The terminal shows something the renderer does not know (someone else had it): the next
  // frame repaints everything.
  void Forget();

  // The bytes that make the terminal show `frame`, wrapped in synchronized-output markers when
  // they change more than one row; empty when nothing differs. The cursor's visibility and a
  // bell go in the same bytes.
  std::string_view Render(const pc::ScreenFrame& frame);
  // A cleared terminal with `text` (ASCII) on its first row, cursor hidden.
  std::string_view RenderEnlargeRequest(std::string_view text);
  // Attributes reset and the cursor shown at the terminal's `row` and `column` (0-based), still on
  // the alternate screen, for an interactive program to go on from there.
  std::string_view RenderHandOver(int row, int column);
  // Attributes reset, the cursor shown at the bottom left, the alternate screen left.
  std::string_view RenderRelease();

 private:
  using Look = uint32_t;  // glyph << 16 | style
  static constexpr Look kUnknownLook = UINT32_MAX;
  static constexpr int kCells = pc::kScreenRows * pc::kScreenColumns;

  struct Glyph {
    std::array<char, 4> bytes{};
    uint8_t length = 0;
    bool line_drawing = false;
    bool repeatable = false;  // one ASCII byte, so the repeat capability can carry it
    bool operator==(const Glyph&) const = default;
  };
  struct Style {
    int32_t foreground;
    int32_t background;
    uint8_t attributes;
    // A space in neither reverse video nor underlined: bold and blink do not show on it, and an
    // erase of the line can draw it.
    bool plain_blank;
    bool operator==(const Style&) const = default;
  };
  // What the terminal draws with now; unknown parts are set before they are relied on.
  struct Pen {
    int32_t foreground;
    int32_t background;
    int attributes;    // -1 unknown
    int line_drawing;  // -1 unknown, 0 off, 1 on
  };
  using Out = ByteSink;

  void PrepareGlyphs(bool (*one_column)(char32_t));
  void PrepareLineDrawing(std::array<char, 128>& map) const;
  void PrepareStyles(uint8_t video_mode);
  uint16_t Intern(const Style& style);
  Look LookOf(uint8_t character, uint8_t attribute) const;
  static uint16_t GlyphOf(Look look) { return static_cast<uint16_t>(look >> 16); }
  static uint16_t StyleOf(Look look) { return static_cast<uint16_t>(look & 0xFFFF); }
  bool IsPlainBlank(Look look) const;
  bool CanErase(uint16_t style) const;
  bool ClearsToLineEnd(uint16_t style) const;
  int ShownRows() const { return layout_.rows; }

  void Begin();
  void WantLooks(const pc::ScreenFrame& frame);
  int ChangedRows() const;
  void ClearForRepaint(Out& out);
  uint16_t CommonestErasableBlank() const;
  void DrawRow(Out& out, int row);
  int DrawFrom(Out& out, int row, int column);
  void PlaceCursor(Out& out, const pc::CursorState& cursor);

  void PutPen(Out& out, Pen& pen, uint16_t style) const;
  void PutReset(Out& out, Pen& pen) const;
  void PutColours(Out& out, Pen& pen, const Style& style) const;
  void PutColour(Out& out, int32_t colour, bool foreground) const;
  void PutLineDrawing(Out& out, Pen& pen, bool on) const;
  void PutGlyph(Out& out, Pen& pen, uint16_t glyph) const;
  void PutCell(Out& out, Pen& pen, Look look) const;
  void Advance(CursorPlace& cursor, int cells) const;

  void MoveTo(Out& out, int row, int column);
  bool Rewrite(ByteSink& out, int row, int from, int to, size_t limit) override;
  size_t Cost(const std::string& capability, int first, int second = 0) const;
  void Put(Out& out, const std::string& capability, int first, int second = 0) const;
  int GridIndex(int row, int column) const;

  TerminalCapabilities caps_;
  CursorMoves moves_;
  RendererOptions options_;
  std::string output_;

  std::array<Glyph, 256> glyphs_{};
  std::array<uint8_t, 256> canonical_glyph_{};
  uint16_t space_glyph_ = 0;
  bool reset_ends_line_drawing_ = false;

  int styles_mode_ = -1;
  std::vector<Style> styles_;
  std::array<uint16_t, 256> attribute_style_{};
  std::array<uint16_t, 256> blank_style_{};  // the same attribute on a space
  std::array<bool, 256> hides_glyph_{};

  ScreenLayout layout_;
  int terminal_rows_ = 0;
  int terminal_columns_ = 0;
  bool bottom_right_scrolls_ = false;  // automatic margins without the newline glitch

  bool repaint_ = true;
  bool entering_ = false;
  std::array<Look, kCells> shown_{};
  std::array<Look, kCells> wanted_{};
  Pen pen_{};
  CursorPlace cursor_{};
  int cursor_visible_ = -1;  // -1 unknown
};

}  // namespace terminal
