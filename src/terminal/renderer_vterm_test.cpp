// The renderer's bytes through real terminfo entries into a real terminal emulator (libvterm):
// after every frame of a long random sequence, the emulator must show exactly the picture asked
// for, whatever the renderer chose to send.
#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pc/ascii_glyphs.h"
#include "pc/code_page_437.h"
#include "support/renderer_pages.h"
#include "terminal/colour_map.h"
#include "terminal/renderer.h"
#include "terminal/terminal_capabilities.h"

namespace terminal {
namespace {

// Owns one libvterm terminal and gives the tests its cells and cursor. The screen and state
// handles belong to the VTerm, so they are asked for at each use and never freed here; vterm_free
// releases everything at once.
class Emulator {
 public:
  Emulator(int rows, int columns) : vt_(vterm_new(rows, columns), vterm_free) {
    // UTF-8 decoding is on for the ASCII setups too, since plain ASCII bytes read the same either
    // way.
    vterm_set_utf8(vt_.get(), 1);
    // libvterm wants the screen reset before its first use; this hard reset also clears every
    // cell.
    vterm_screen_reset(vterm_obtain_screen(vt_.get()), 1);
  }
  void Resize(int rows, int columns) { vterm_set_size(vt_.get(), rows, columns); }
  void Feed(std::string_view bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }
  // A cell holding no character comes back with chars[0] == 0, not a space, so callers must treat
  // the two as equal.
  VTermScreenCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(vterm_obtain_screen(vt_.get()), VTermPos{row, column}, &cell);
    return cell;
  }
  VTermPos Cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &position);
    return position;
  }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
};

// One test parameter: the terminfo entry to load, whether characters go out as UTF-8 or as ASCII,
// and the colour depth.
struct TerminalSetup {
  const char* term;
  bool unicode;
  ColourDepth depth;
};

// Builds the test name: {"xterm-256color", true, kSixteen} gives xterm_256color_Utf8_Sixteen.
// Dashes are replaced because GoogleTest accepts only letters, digits and underscores. kDepths is
// indexed by the enumerator's value, so it must follow the order of ColourDepth.
std::string Name(const TerminalSetup& setup) {
  static constexpr const char* kDepths[] = {"NoColours", "Eight", "Sixteen", "Direct"};
  std::string name = setup.term;
  for (char& c : name)
    if (c == '-') c = '_';
  return name + (setup.unicode ? "_Utf8_" : "_Ascii_") + kDepths[static_cast<int>(setup.depth)];
}

// GoogleTest finds this by argument-dependent lookup and prints the readable name instead of raw
// bytes.
void PrintTo(const TerminalSetup& setup, std::ostream* out) {
  *out << Name(setup);
}

// What a cell must look like: its code point and the style a person would see.
struct Expected {
  uint32_t code_point;
  CellStyle style;
  // When false, the style's colours are not compared and both must be the terminal's defaults.
  bool coloured;
};

class RenderedPictureTest : public ::testing::TestWithParam<TerminalSetup> {
 protected:
  void SetUp() override {
    // The entry has to be loaded before its acsc string is read below; a failure here keeps the
    // test body from running.
    ASSERT_TRUE(LoadCapabilities(GetParam().term, caps_)) << GetParam().term;
    PrepareLineDrawing();
  }

  // How the emulator shows each line-drawing key of the entry, asked of the emulator itself.
  void PrepareLineDrawing() {
    // acsc is a run of pairs, the key and then the byte to send for it; an odd byte at the end is
    // ignored.
    for (size_t i = 0; i + 1 < caps_.acsc.size(); i += 2) {
      const auto key = static_cast<unsigned char>(caps_.acsc[i]);
      const auto shown = static_cast<unsigned char>(caps_.acsc[i + 1]);
      // The key must fit the 128-entry table, and a byte outside printable ASCII could act as a
      // control instead of drawing a glyph.
      if (key >= 128 || shown < 0x20 || shown >= 0x7F) continue;
      // A new emulator for each key, so no character set or cursor position carries over from the
      // last one.
      Emulator scratch(1, 4);
      scratch.Feed(caps_.enacs + caps_.smacs + std::string(1, static_cast<char>(shown)) +
                   caps_.rmacs);
      // Keys the entry does not list stay 0, which ExpectedCell takes as having no glyph.
      line_drawing_[key] = scratch.Cell(0, 0).chars[0];
    }
  }

  Expected ExpectedCell(uint8_t character, uint8_t attribute, uint8_t mode) const {
    const TerminalSetup& setup = GetParam();
    Expected expected{0, StyleFor(attribute, mode, setup.depth),
                      mode != pc::kMonochromeTextMode && setup.depth != ColourDepth::kNone};
    // A blank style hides the character whatever its byte, so this is tested before any
    // translation.
    if (expected.style.blank) {
      expected.code_point = ' ';
    } else if (setup.unicode) {
      expected.code_point = pc::Cp437ToUnicode(character);
    } else {
      const pc::AsciiGlyph fallback = pc::AsciiFallback(character);
      // The glyph counts only if the character has a line-drawing key and the entry can switch
      // character sets; otherwise, or where the table holds 0, the plain ASCII fallback is
      // expected.
      const uint32_t drawn = fallback.line_drawing != 0 && !caps_.smacs.empty()
                                 ? line_drawing_[static_cast<unsigned char>(fallback.line_drawing)]
                                 : 0;
      expected.code_point = drawn != 0 ? drawn : static_cast<unsigned char>(fallback.ascii);
    }
    return expected;
  }

  static bool SameColour(const VTermColor& shown, int32_t colour, bool coloured, bool foreground) {
    if (!coloured)
      return foreground ? VTERM_COLOR_IS_DEFAULT_FG(&shown) : VTERM_COLOR_IS_DEFAULT_BG(&shown);
    // Direct colours are compared as 0xRRGGBB: red 0xAA, green 0x55 and blue 0 make 0xAA5500. The
    // other depths compare palette indexes.
    if (GetParam().depth == ColourDepth::kDirect) {
      return VTERM_COLOR_IS_RGB(&shown) &&
             (shown.rgb.red << 16 | shown.rgb.green << 8 | shown.rgb.blue) == colour;
    }
    return VTERM_COLOR_IS_INDEXED(&shown) && shown.indexed.idx == colour;
  }

  // Empty when the emulator shows the page; else where and how it differs.
  std::string Differences(const Emulator& emulator, const Page& page, const ScreenLayout& layout,
                          int rows, int columns) const {
    const pc::ScreenFrame frame = page.Frame();
    std::ostringstream out;
    // No new row is begun once the report reaches 600 characters, so a wholly wrong picture still
    // gives a readable failure.
    for (int row = 0; row < rows && out.tellp() < 600; ++row) {
      for (int column = 0; column < columns; ++column) {
        const VTermScreenCell cell = emulator.Cell(row, column);
        const uint32_t shown = cell.chars[0] == 0 ? ' ' : cell.chars[0];
        // Negative above or left of the screen. On 30 x 100 the layout starts at row 2, column 10,
        // so terminal cell 2,10 is grid cell 0,0.
        const int grid_row = row - layout.top;
        const int grid_column = column - layout.left;
        if (grid_row < 0 || grid_row >= layout.rows || grid_column < 0 ||
            grid_column >= pc::kScreenColumns) {
          if (shown != ' ' || !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) || cell.attrs.reverse)
            out << "margin " << row << "," << column << " not blank\n";
          continue;
        }
        // Each cell is two bytes, character then attribute: row 1, column 2 is at (80 + 2) * 2 =
        // 164, its attribute at 165.
        const size_t at = static_cast<size_t>(grid_row * pc::kScreenColumns + grid_column) * 2;
        const Expected want = ExpectedCell(frame.cells[at], frame.cells[at + 1], frame.video_mode);
        const CellStyle& style = want.style;
        // Bold and blink cannot be seen on a space without reverse or underline, so the renderer
        // may leave them either way there. The colours must match even so.
        const bool plain_blank = want.code_point == ' ' && !style.reverse && !style.underline;
        const bool same =
            shown == want.code_point && cell.attrs.reverse == style.reverse &&
            (cell.attrs.underline != 0) == style.underline &&
            (plain_blank || (cell.attrs.bold == style.bold && cell.attrs.blink == style.blink)) &&
            SameColour(cell.fg, style.foreground, want.coloured, true) &&
            SameColour(cell.bg, style.background, want.coloured, false);
        if (!same) {
          out << "cell " << grid_row << "," << grid_column << " (byte " << int{frame.cells[at]}
              << ", attribute " << int{frame.cells[at + 1]} << "): shows U+" << std::hex << shown
              << std::dec << " bold " << cell.attrs.bold << " blink " << cell.attrs.blink
              << " reverse " << cell.attrs.reverse << "\n";
        }
      }
    }
    // A hidden cursor may stand anywhere, and one on row index 24 has no place on a 24-row
    // terminal.
    if (frame.cursor.visible && frame.cursor.row < layout.rows) {
      const VTermPos cursor = emulator.Cursor();
      if (cursor.row != layout.top + frame.cursor.row ||
          cursor.col != layout.left + frame.cursor.column)
        out << "cursor at " << cursor.row << "," << cursor.col << "\n";
    }
    return out.str();
  }

  TerminalCapabilities caps_;
  std::array<uint32_t, 128> line_drawing_{};
};

// About six in ten come from the short list, where space appears three times, so that equal
// neighbours and runs occur often; the rest are any byte.
uint8_t RandomCharacter(std::mt19937& random) {
  static constexpr uint8_t kCommon[] = {' ',  ' ',  ' ',  'x',  'M',  0xC4,
                                        0xCD, 0xBA, 0xB3, 0x04, 0x00, 0xDB};
  std::uniform_int_distribution<int> pick(0, 9);
  if (pick(random) < 6) return kCommon[random() % std::size(kCommon)];
  return static_cast<uint8_t>(random());
}

uint8_t RandomAttribute(std::mt19937& random) {
  static constexpr uint8_t kCommon[] = {0x5F, 0x3F, 0x1F, 0x07, 0x70, 0x00, 0x0F, 0x8E, 0x01};
  if (random() % 3 != 0) return kCommon[random() % std::size(kCommon)];
  return static_cast<uint8_t>(random());
}

// One change of the kinds the program makes: a window or fill, a line of text, a few cells, the
// cursor, or nothing at all.
void Change(Page& page, std::mt19937& random) {
  // Gives 0 to n - 1, so n must be at least 1. The calls below keep to that: even row 24 leaves 25
  // - 24 = 1.
  const auto upto = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  switch (upto(6)) {
    case 0: {
      const int row = upto(pc::kScreenRows);
      const int column = upto(pc::kScreenColumns);
      // The size is drawn from what remains, so the area stays on the screen: from row 20 the
      // height is 1 to 5, ending at row 24 at the latest.
      page.Fill(row, column, 1 + upto(pc::kScreenRows - row), 1 + upto(pc::kScreenColumns - column),
                RandomCharacter(random), RandomAttribute(random));
      break;
    }
    case 1: {
      const int row = upto(pc::kScreenRows);
      const int column = upto(pc::kScreenColumns);
      const uint8_t attribute = RandomAttribute(random);
      // The limit is drawn anew at each step, so the text is at least one character long, tends to
      // be short and cannot pass the right edge.
      for (int c = column; c < column + 1 + upto(pc::kScreenColumns - column); ++c)
        page.Set(row, c, static_cast<uint8_t>(upto(3) == 0 ? ' ' : 'a' + upto(26)), attribute);
      break;
    }
    case 2:
      for (int i = 1 + upto(12); i > 0; --i)
        page.Set(upto(pc::kScreenRows), upto(pc::kScreenColumns), RandomCharacter(random),
                 RandomAttribute(random));
      break;
    case 3:
      page.cursor = {static_cast<uint8_t>(upto(pc::kScreenRows)),
                     static_cast<uint8_t>(upto(pc::kScreenColumns)), upto(2) == 0};
      break;
    case 4:
      page.beeps = 1;
      break;
    default:
      break;
  }
}

// One renderer and one emulator live through all the frames, so a wrong belief about the terminal
// left by one frame can surface in a later one.
TEST_P(RenderedPictureTest, EveryFrameOfARandomSequenceShowsExactlyThePicture) {
  const TerminalSetup& setup = GetParam();
  RendererOptions options;
  options.unicode = setup.unicode;
  options.depth = setup.depth;
  Renderer renderer(caps_, options);
  struct Size {
    int rows;
    int columns;
  };
  // An exact fit, a terminal one row short, one with margins on all sides, and one whose single
  // spare row and column fall at the bottom and right.
  static constexpr Size kSizes[] = {{25, 80}, {24, 80}, {30, 100}, {26, 81}};
  Size size = kSizes[0];
  Emulator emulator(size.rows, size.columns);
  ScreenLayout layout = LayoutFor(size.rows, size.columns);
  renderer.Place(layout, size.rows, size.columns);
  renderer.TakeTerminal();

  // The fixed seed makes a failing frame number repeatable.
  std::mt19937 random(20240611);
  Page page(0x5F);
  for (int frame = 0; frame < 1000; ++frame) {
    page.beeps = 0;
    // One to three changes a frame, as i starts at 0, 1 or 2.
    for (int i = random() % 3; i >= 0; --i) Change(page, random);
    if (random() % 50 == 0) {
      size = kSizes[random() % std::size(kSizes)];
      // The emulator takes the new size before the next bytes arrive, as they are addressed for
      // the new layout. The size drawn may equal the old one.
      emulator.Resize(size.rows, size.columns);
      layout = LayoutFor(size.rows, size.columns);
      renderer.Place(layout, size.rows, size.columns);
    } else if (random() % 50 == 0) {
      renderer.Forget();
    } else if (random() % 80 == 0) {
      // The cells keep their bytes, yet their expected styles change, since the mode is passed to
      // StyleFor.
      page.mode = page.mode == pc::kColourTextMode ? pc::kMonochromeTextMode : pc::kColourTextMode;
    }
    const std::string_view bytes = renderer.Render(page.Frame());
    // The emulator would accept UTF-8 here, so the picture alone could not show that a non-ASCII
    // byte was sent.
    if (!setup.unicode) {
      for (const char byte : bytes)
        ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << "frame " << frame;
    }
    emulator.Feed(bytes);
    const std::string differences = Differences(emulator, page, layout, size.rows, size.columns);
    ASSERT_EQ(differences, "") << "frame " << frame;
    // Shown again unchanged, nothing needs sending.
    page.beeps = 0;
    ASSERT_EQ(renderer.Render(page.Frame()), "") << "frame " << frame;
  }
}

// Every setup must differ in entry, encoding or depth, because duplicate test names are refused.
INSTANTIATE_TEST_SUITE_P(
    Terminals, RenderedPictureTest,
    ::testing::Values(TerminalSetup{"xterm-256color", true, ColourDepth::kSixteen},
                      TerminalSetup{"xterm-256color", false, ColourDepth::kSixteen},
                      TerminalSetup{"xterm-256color", true, ColourDepth::kDirect},
                      TerminalSetup{"xterm-256color", true, ColourDepth::kNone},
                      TerminalSetup{"xterm", true, ColourDepth::kEight},
                      TerminalSetup{"vt100", false, ColourDepth::kNone},
                      TerminalSetup{"vt100", true, ColourDepth::kNone},
                      TerminalSetup{"linux", true, ColourDepth::kEight},
                      TerminalSetup{"linux", false, ColourDepth::kEight},
                      TerminalSetup{"screen-256color", false, ColourDepth::kSixteen}),
    [](const ::testing::TestParamInfo<TerminalSetup>& test) { return Name(test.param); });

}  // namespace
}  // namespace terminal
