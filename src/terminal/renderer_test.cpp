/*
 * Feeds small pictures to a Renderer and compares the exact bytes it returns, so both the screen
 * change and the cheapest way of sending it are pinned down. A test begins with Start, which
 * builds a renderer, takes the terminal and draws a first picture whose bytes stay in first_. A
 * later Render then yields just the difference from what was drawn before. Pen, cursor place and
 * cursor visibility carry over between these calls, so the expected bytes depend on their order,
 * and a test that needs a known state again calls Start once more.
 */
#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/allocation_counter.h"
#include "support/renderer_pages.h"

namespace terminal {
namespace {

// Spelled out here instead of using the header's constants, so a wrong byte there makes these
// tests fail.
constexpr std::string_view kBegin = "\033[?2026h";
constexpr std::string_view kEnd = "\033[?2026l";

// Every "ESC [ ... m" in `bytes`.
std::vector<std::string> SelectGraphicRenditions(std::string_view bytes) {
  std::vector<std::string> found;
  for (size_t at = bytes.find("\033["); at != std::string_view::npos;
       at = bytes.find("\033[", at + 1)) {
    // The first byte that is neither digit nor semicolon ends the parameters. For "\033[?25l" that
    // is the question mark, so private modes are passed over; npos means the bytes stop inside a
    // sequence.
    const size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end != std::string_view::npos && bytes[end] == 'm')
      found.emplace_back(bytes.substr(at, end - at + 1));
  }
  return found;
}

class RendererTest : public ::testing::Test {
 protected:
  // A renderer that has drawn `first` on an 80 x 25 terminal (or the size given).
  Renderer& Start(const Page& first, TerminalCapabilities caps = AnsiCapabilities(),
                  RendererOptions options = {}, int rows = 25, int columns = 80) {
    // emplace destroys any earlier renderer, so a test may call Start repeatedly and nothing known
    // about the terminal leaks from one case to the next.
    renderer_.emplace(caps, options);
    renderer_->Place(LayoutFor(rows, columns), rows, columns);
    renderer_->TakeTerminal();
    // Copied because Render returns a view into the renderer's one reusable buffer, which the next
    // call overwrites.
    first_ = std::string(renderer_->Render(first.Frame()));
    return *renderer_;
  }
  std::string Render(const Page& page) { return std::string(renderer_->Render(page.Frame())); }

  std::optional<Renderer> renderer_;
  std::string first_;
};

TEST_F(RendererTest, NothingChangedSendsNothing) {
  Page page;
  page.Put(3, 5, "Main Menu", 0x3F);
  page.cursor = {10, 4, true};
  Start(page);
  EXPECT_EQ(Render(page), "");
  page.beeps = 1;  // the bell alone
  EXPECT_EQ(Render(page), "\a");
  // The same look is no change: the null byte and the space both show as a space.
  page.beeps = 0;
  // Only the character byte changes here; the comparison is made on what a cell looks like, not on
  // the PC's bytes.
  page.Set(0, 0, 0x00, 0x1F);
  EXPECT_EQ(Render(page), "");
}

TEST_F(RendererTest,
       FirstFrameTakesTheTerminalAndClearsToTheCommonestBlankInOneSynchronizedUpdate) {
  Page page(0x5F);
  page.Put(1, 3, ".", 0x5F);
  Start(page);
  // The alternate screen is entered before the synchronized update begins. The colours (0x5F:
  // bright white 97 on magenta 45) come before the clear, since the clear fills with the current
  // background. From the home position a line feed and three blanks reach row 1, column 3 in 4
  // bytes, where the address "\033[2;4H" takes 6.
  EXPECT_EQ(first_, "\033[?1049h" + std::string(kBegin) +
                        "\033[?25l\033[m\033[97m\033[45m\033[H\033[2J" + "\n   ." +
                        std::string(kEnd));
}

TEST_F(RendererTest, EachRunCostsOneMoveAndOnlyTheColoursThatDiffer) {
  struct Case {
    std::string_view name;
    Page page;
    std::string expected;
  };
  // Each case starts with the cursor at the top left and the pen at 0x1F. Addresses sent are
  // 1-based, so row 4, column 10 is "5;11". In the longer gap, "A" leaves the cursor at column 11,
  // and 6 columns on to 17 cost 4 bytes as a move against 6 as blanks. In the last case the line
  // feed keeps column 41, and three backspaces reach 38. The last two cases change two rows, hence
  // the synchronized markers.
  const std::vector<Case> cases = {
      {"one cell: the cursor address, then the glyph", Page().Put(4, 10, "X", 0x1F), "\033[5;11HX"},
      {"a one-cell gap is written over", Page().Put(4, 10, "A", 0x1F).Put(4, 12, "B", 0x1F),
       "\033[5;11HA B"},
      {"a longer gap is moved across", Page().Put(4, 10, "A", 0x1F).Put(4, 17, "B", 0x1F),
       "\033[5;11HA\033[6CB"},
      {"a new foreground once for the run", Page().Put(4, 10, "AB", 0x1E), "\033[5;11H\033[93mAB"},
      {"carriage return and line feed to the next row's start",
       Page().Put(4, 40, "A", 0x1F).Put(5, 0, "B", 0x1F),
       std::string(kBegin) + "\033[5;41HA\r\nB" + std::string(kEnd)},
      {"back along the row", Page().Put(4, 40, "A", 0x1F).Put(5, 38, "B", 0x1F),
       std::string(kBegin) + "\033[5;41HA\n\b\b\bB" + std::string(kEnd)},
  };
  for (const Case& c : cases) {
    Start(Page());
    EXPECT_EQ(Render(c.page), c.expected) << c.name;
  }
}

TEST_F(RendererTest, ColoursAndAttributesFollowWhatTheTerminalHasNow) {
  Start(Page());
  EXPECT_EQ(Render(Page().Put(0, 0, "AB", 0x1E)), "\033[93mAB");
  // Still yellow from the frame before: only the glyph.
  EXPECT_EQ(Render(Page().Put(0, 0, "ABC", 0x1E)), "C");
  // Blink can only be turned off by a reset, after which both colours are set again.
  Start(Page());
  EXPECT_EQ(Render(Page().Put(0, 0, "A", 0x9F)), "\033[5mA");
  // The cursor already stands at column 1 after "A", so no move is sent.
  EXPECT_EQ(Render(Page().Put(0, 0, "A", 0x9F).Put(0, 1, "B", 0x1F)), "\033[m\033[97m\033[44mB");
  // Bold and blink do not show on a blank, so a blank needs no reset for them.
  Start(Page());
  EXPECT_EQ(Render(Page().Put(0, 0, "A", 0x9F)), "\033[5mA");
  // The foreground still counts on a blank: 0x97 has colour 7 where 0x1F has 15, so 37 is sent,
  // while the terminal's blink simply stays on.
  EXPECT_EQ(Render(Page().Put(0, 0, "A", 0x9F).Put(0, 1, " ", 0x97)), "\033[37m ");
}

TEST_F(RendererTest, ErasesOnlyWhereTheEntryHasItErasingInTheBackgroundAndItIsShorter) {
  const Page hello = Page().Put(24, 0, "Hello", 0x1F);
  const Page blank;
  TerminalCapabilities no_background_erase = AnsiCapabilities();
  // Without this, an erase fills with the terminal's default background and not the current one.
  no_background_erase.erases_in_background = false;
  TerminalCapabilities no_erase = AnsiCapabilities();
  // An empty string means the terminal lacks the capability; with repeat gone too, plain blanks
  // are all that is left.
  no_erase.el.clear();
  no_erase.ech.clear();
  no_erase.rep.clear();

  Start(hello);
  // "Hello" left the cursor at column 5 of the last row, so a carriage return suffices, and the
  // rest of the row is blank already.
  EXPECT_EQ(Render(blank), "\r\033[K") << "to the end of the row";
  Start(Page().Put(24, 0, "Hello", 0x1F), AnsiCapabilities(), {}, 25, 100);
  // Clearing to the line's end would paint the margin blue. A carriage return would land in the
  // left margin, so the cursor goes back 5 cells instead.
  EXPECT_EQ(Render(blank), "\033[5D\033[5X") << "a margin to the right: erase the cells only";
  Start(hello, no_background_erase);
  EXPECT_EQ(Render(blank), "\r \033[4b") << "erasing would lose the blue";
  Start(hello, no_erase);
  EXPECT_EQ(Render(blank), "\r     ");
  // Three blanks are written, not erased: the erase costs more.
  Start(Page().Put(4, 0, "abc", 0x1F).Put(4, 3, "d", 0x1E));
  // The pen is still yellow from "d", so the white foreground is set before the blanks. Clearing
  // to the row's end is ruled out because "d" must stay.
  EXPECT_EQ(Render(Page().Put(4, 3, "d", 0x1E)), "\r\033[97m   ");
}

// The erase leaves the cursor where the erase began, so a change right after the erased cells
// adds the move there to the erase's cost.
TEST_F(RendererTest, AnEraseCountsTheMoveOnToAChangeRightAfterIt) {
  struct Case {
    std::string_view name;
    Page before;
    Page after;
    std::string expected;
  };
  // The first picture leaves the cursor just after its last glyph: column 17 after "Q", hence 7
  // back to column 10, and column 16 after "f", hence 6 back. A repeat leaves the cursor at 16,
  // right where "Z" goes.
  const std::vector<Case> cases = {
      {"unchanged after: erased, 4 bytes against a repeat of 5",
       Page().Put(4, 10, "abcdef", 0x1F).Put(4, 16, "Q", 0x1F), Page().Put(4, 16, "Q", 0x1F),
       "\033[7D\033[6X"},
      {"changed after: repeated, 5 bytes against an erase and a move of 8",
       Page().Put(4, 10, "abcdef", 0x1F), Page().Put(4, 16, "Z", 0x1F), "\033[6D \033[5bZ"},
  };
  for (const Case& c : cases) {
    Start(c.before);
    EXPECT_EQ(Render(c.after), c.expected) << c.name;
  }
}

TEST_F(RendererTest, RepeatsOnlyAsciiGlyphs) {
  Start(Page());
  // The glyph is sent once and the count covers the others: 1 + 19 = 20.
  EXPECT_EQ(Render(Page().Fill(0, 0, 1, 20, 'x', 0x1F)), "x\033[19b");
  // Not one short of the last column, which some terminals then take as filled.
  Start(Page());
  // 1 + 77 reaches 78 cells, and the 79th is written as a glyph of its own.
  EXPECT_EQ(Render(Page().Fill(0, 0, 1, 79, 'x', 0x1F)), "x\033[77bx");
  Start(Page());
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "\u2500";
  EXPECT_EQ(Render(Page().Fill(0, 0, 1, 20, 0xC4, 0x1F)), lines);
  // In the line-drawing set the same byte shows a line; it is not repeated either.
  RendererOptions ascii;
  ascii.unicode = false;
  Start(Page(), AnsiCapabilities(), ascii);
  EXPECT_EQ(Render(Page().Fill(0, 0, 1, 20, 0xC4, 0x1F)), "\016" + std::string(20, 'q'));
  // The line-drawing set is still on from the previous frame and must go off first, or "x" would
  // show as a vertical line.
  EXPECT_EQ(Render(Page().Fill(0, 0, 1, 20, 0xC4, 0x1F).Fill(1, 0, 1, 20, 'x', 0x1F)),
            "\r\n\017x\033[19b");
}

TEST_F(RendererTest, ColoursForEachKindOfTerminal) {
  struct Case {
    std::string_view name;
    ColourDepth depth;
    uint8_t attribute;
    std::string expected;
  };
  // Attribute 0x5E is foreground 14 on background 5. With eight colours, 14 becomes bold plus
  // colour 6, yellow (33). In 24-bit colour both parts share one sequence when both change; 0x1E
  // keeps the blue background, so its sequence has the foreground alone.
  const std::vector<Case> cases = {
      {"sixteen colours", ColourDepth::kSixteen, 0x5E, "\033[93m\033[45mA"},
      {"eight colours: bright as bold", ColourDepth::kEight, 0x5E, "\033[1m\033[33m\033[45mA"},
      {"24-bit: the PC's own colours", ColourDepth::kDirect, 0x5E,
       "\033[38;2;255;255;85;48;2;170;0;170mA"},
      {"24-bit: one colour changed", ColourDepth::kDirect, 0x1E, "\033[38;2;255;255;85mA"},
      {"no colours: the window in reverse video", ColourDepth::kNone, 0x3F, "\033[1m\033[7mA"},
      {"no colours: the menu bar stands out from it", ColourDepth::kNone, 0x5F, "\033[1mA"},
      {"no colours: blinking", ColourDepth::kNone, 0x87, "\033[5mA"},
  };
  for (const Case& c : cases) {
    RendererOptions options;
    options.depth = c.depth;
    Start(Page(), AnsiCapabilities(), options);
    EXPECT_EQ(Render(Page().Put(0, 0, "A", c.attribute)), c.expected) << c.name;
  }
  // Without colours nothing ever sets one.
  RendererOptions none;
  none.depth = ColourDepth::kNone;
  Start(Page(0x5F).Fill(8, 9, 9, 35, ' ', 0x3F).Put(9, 10, " View Resume ", 0x5F),
        AnsiCapabilities(), none);
  // The first frame sets every style from scratch, so a colour sequence would show up here; even
  // "\033[39;49m", which restores the default colours, would fail.
  for (const std::string& sgr : SelectGraphicRenditions(first_))
    EXPECT_TRUE(sgr == "\033[m" || sgr == "\033[1m" || sgr == "\033[7m") << sgr;
}

TEST_F(RendererTest, CursorShownAndHiddenInTheSameBytesAsTheFrame) {
  Start(Page());
  Page page;
  page.cursor = {10, 4, true};
  EXPECT_EQ(Render(page), "\033[11;5H\033[?25h");
  EXPECT_EQ(Render(page), "");
  page.cursor = {10, 6, true};
  // The cells passed over are blanks in the current colours, so rewriting them changes nothing and
  // takes 2 bytes against 4 for "\033[2C".
  EXPECT_EQ(Render(page), "  ") << "writing two blanks again is the shortest way there";
  // Hidden before anything is drawn, so it is never seen moving.
  page.cursor.visible = false;
  page.Put(0, 0, "A", 0x1F);
  EXPECT_EQ(Render(page), "\033[?25l\033[HA");
}

TEST_F(RendererTest, WholeScreenRepaintedAfterPlacingAndAfterForgetting) {
  const Page page = Page().Put(12, 30, "Career", 0x1E);
  Start(page);
  // A 30 x 100 terminal is larger than the 25 x 80 picture, which leaves margins for the clear to
  // fill.
  renderer_->Place(LayoutFor(30, 100), 30, 100);
  const std::string placed = Render(page);
  // rfind with position 0 tests for a prefix: the frame opens with the marker, so the alternate
  // screen is not entered again.
  EXPECT_EQ(placed.rfind(kBegin, 0), 0u) << placed;
  EXPECT_NE(placed.find("\033[39;49m\033[H\033[2J"), std::string::npos)
      << "margins in the terminal's colours";
  EXPECT_NE(placed.find("Career"), std::string::npos);
  renderer_->Forget();
  const std::string again = Render(page);
  EXPECT_NE(again.find("\033[?25l"), std::string::npos) << "cursor state unknown after forgetting";
  EXPECT_NE(again.find("\033[2J"), std::string::npos);
  EXPECT_EQ(again.find("\033[?1049h"), std::string::npos) << "still on the alternate screen";
}

TEST_F(RendererTest, TwentyFourRowTerminalNeverDrawsTheLastRow) {
  Start(Page(), AnsiCapabilities(), {}, 24, 80);
  EXPECT_EQ(Render(Page().Put(24, 0, "hidden", 0x1F)), "");
  // The column is already 0, so the row-only move serves: 5 bytes against 7 for the full address.
  EXPECT_EQ(Render(Page().Put(23, 0, "shown", 0x1F)), "\033[24dshown");
}

TEST_F(RendererTest, BottomRightCellIsLeftAloneWhereWritingItWouldScroll) {
  TerminalCapabilities caps = AnsiCapabilities();
  // Such a terminal wraps as soon as the last column is filled, which in the bottom row scrolls
  // the whole screen.
  caps.eats_newline_glitch = false;
  Start(Page(), caps);
  EXPECT_EQ(Render(Page().Put(24, 79, "Z", 0x1F)), "");
  EXPECT_EQ(Render(Page().Put(24, 78, "YZ", 0x1F)), "\033[25;79HY");
}

TEST_F(RendererTest, AfterTheLastColumnOnlyAbsoluteMovesOrCarriageReturnAreTrusted) {
  Start(Page());
  EXPECT_EQ(Render(Page().Put(3, 79, "A", 0x1F).Put(4, 0, "B", 0x1F)),
            std::string(kBegin) + "\033[4;80HA\r\nB" + std::string(kEnd));
  Start(Page());
  // A row is drawn from left to right, so "B" goes first and the relative move starts from column
  // 71, a place that is certain.
  EXPECT_EQ(Render(Page().Put(3, 79, "A", 0x1F).Put(3, 70, "B", 0x1F)), "\033[4;71HB\033[8CA");
  Start(Page().Put(3, 79, "A", 0x1F));
  // The doubt outlasts the frame: the first picture ended on the last column, so the next one
  // starts with an absolute column, 76 for column 75.
  EXPECT_EQ(Render(Page().Put(3, 79, "A", 0x1F).Put(3, 75, "B", 0x1F)), "\033[76GB");
}

TEST_F(RendererTest, AttributesResetBeforeMovingWhereTheTerminalCannotMoveInThem) {
  TerminalCapabilities caps = AnsiCapabilities();
  caps.moves_in_attributes = false;
  Start(Page(), caps);
  // The cursor is already in place, so no move and no reset are needed before the blink.
  EXPECT_EQ(Render(Page().Put(0, 0, "A", 0x9F)), "\033[5mA");
  const std::string moved = Render(Page().Put(0, 0, "A", 0x9F).Put(5, 0, "B", 0x9F));
  EXPECT_EQ(moved.rfind("\033[m", 0), 0u) << moved;
}

TEST_F(RendererTest, EnlargeRequestHandOverAndRelease) {
  Start(Page());
  // No hide sequence appears because the first frame has already hidden the cursor.
  EXPECT_EQ(std::string(renderer_->RenderEnlargeRequest("Please enlarge")),
            "\033[m\033[39;49m\033[H\033[2JPlease enlarge");
  EXPECT_NE(Render(Page()).find("\033[2J"), std::string::npos) << "repainted after the request";
  EXPECT_EQ(std::string(renderer_->RenderHandOver(23, 4)), "\033[m\033[39;49m\033[24;5H\033[?25h");
  EXPECT_NE(Render(Page()).find("\033[2J"), std::string::npos) << "repainted after the hand-over";
  // The bottom left of 25 rows is "25;1". Leaving the alternate screen comes last, so everything
  // before it still acts on that screen.
  EXPECT_EQ(std::string(renderer_->RenderRelease()),
            "\033[m\033[39;49m\033[25;1H\033[?25h\033[?1049l");
  // Taken again but never drawn: nothing to undo.
  renderer_->TakeTerminal();
  EXPECT_EQ(std::string(renderer_->RenderRelease()), "");
}

TEST_F(RendererTest, NoByteAbove127WithoutUtf8) {
  RendererOptions ascii;
  ascii.unicode = false;
  Page every;
  // Cell i holds byte i with attribute i, 64 to a row, so one picture covers all 256 glyphs and
  // all 256 attributes.
  for (int i = 0; i < 256; ++i)
    every.Set(i / 64, i % 64, static_cast<uint8_t>(i), static_cast<uint8_t>(i));
  Start(every, AnsiCapabilities(), ascii);
  // The cast matters where char is signed: a byte above 127 would be negative there and pass the
  // comparison.
  for (const char byte : first_) ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << first_;
}

TEST_F(RendererTest, AllocatesNothingPerFrameOnceWarmedUp) {
  Page a = Page(0x5F).Fill(8, 9, 9, 35, ' ', 0x3F).Put(9, 10, " View Resume Sections ", 0x5F);
  Page b = Page(0x5F).Fill(8, 9, 9, 35, ' ', 0x3F).Put(10, 10, " Browse Resume ", 0x5F);
  b.cursor = {20, 3, true};
  Start(a);
  // Both changes, a to b and back, are drawn once before counting so that the buffers can grow to
  // the size they need.
  Render(b);
  Render(a);
  const testing_support::AllocationCount count;
  for (int i = 0; i < 10; ++i) {
    // Called on the renderer directly, since the fixture's Render copies into a string, which
    // could allocate and spoil the count.
    renderer_->Render(b.Frame());
    renderer_->Render(a.Frame());
  }
  // A full repaint must also fit in the memory already held.
  renderer_->Forget();
  renderer_->Render(b.Frame());
  EXPECT_EQ(count.Allocations(), 0);
}

}  // namespace
}  // namespace terminal
