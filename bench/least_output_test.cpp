// The benchmark's yardstick checked by hand-counted cases, and the frame cutting and decoding
// it rests on checked against libvterm.
#include "least_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame_analyzer.h"
#include "support/renderer_pages.h"

namespace bench {
namespace {

// The lengths of the strings the renderer's own tests take for a common ANSI terminal.
const SequenceLengths& AnsiLengths() {
  static const SequenceLengths kLengths = SequenceLengths::Of(terminal::AnsiCapabilities());
  return kLengths;
}

Colour Indexed(uint8_t index) {
  Colour colour;
  colour.kind = Colour::Kind::kIndexed;
  colour.index = index;
  return colour;
}

Rendition On(uint8_t foreground, uint8_t background) {
  Rendition look;
  look.foreground = Indexed(foreground);
  look.background = Indexed(background);
  return look;
}

TerminalState Blank(int rows, int columns, const Rendition& look = {}) {
  TerminalState grid(rows, columns);
  for (TerminalCell& cell : grid.cells) cell = TerminalCell{" ", look};
  return grid;
}

void Put(TerminalState& grid, int row, int column, std::string_view text, const Rendition& look) {
  for (const char c : text) grid.At(row, column++) = TerminalCell{std::string(1, c), look};
}

TEST(LookBytes, ChangesOnlyWhatDiffersOrResetsWhereThatIsShorter) {
  Rendition bold_white_on_magenta = On(15, 5);
  bold_white_on_magenta.bold = true;
  Colour rgb;
  rgb.kind = Colour::Kind::kRgb;
  rgb.red = 170;
  struct Case {
    Rendition from, to;
    int64_t bytes;
  };
  const Case cases[] = {
      {On(15, 5), On(15, 5), 0},
      {Rendition{}, On(15, 5), 8},              // CSI 97;45m
      {On(15, 5), On(15, 3), 5},                // CSI 43m
      {On(1, 2), On(9, 2), 5},                  // CSI 91m
      {bold_white_on_magenta, On(15, 5), 5},    // CSI 22m
      {bold_white_on_magenta, Rendition{}, 3},  // CSI m
      {Rendition{}, Rendition{rgb, {}}, 15},    // CSI 38;2;170;0;0m
  };
  for (const Case& c : cases) EXPECT_EQ(LookBytes(c.from, c.to), c.bytes);
}

TEST(MoveBytes, TakesTheCheapestMotionAndOnlyAbsoluteColumnsWhileWaitingToWrap) {
  const SequenceLengths caps = AnsiLengths();
  TerminalState from(25, 80);
  from.cursor = {10, 20};
  struct Case {
    CellPosition to;
    int64_t bytes;
  };
  const Case cases[] = {
      {{10, 20}, 0}, {{10, 23}, 4},  // CSI 3C
      {{10, 18}, 2},                 // two backspaces
      {{11, 1}, 2},                  // CR LF
      {{10, 1}, 1},                  // CR
      {{1, 1}, 3},                   // home
      {{20, 60}, 8},                 // CSI 20;60H
      {{12, 20}, 2},                 // two line feeds
  };
  for (const Case& c : cases)
    EXPECT_EQ(MoveBytes(caps, from, c.to), c.bytes) << c.to.row << "," << c.to.column;
  from.cursor = {10, 80};
  from.cursor_pending_wrap = true;
  EXPECT_EQ(MoveBytes(caps, from, {10, 78}), 5);  // CSI 78G, not two backspaces
  EXPECT_EQ(MoveBytes(caps, from, {11, 1}), 2);
}

TEST(SequenceLengths, ReadsTheLengthsOfTheTerminfoEntry) {
  const SequenceLengths caps = SequenceLengths::FromTerminfo("xterm-256color");
  EXPECT_EQ(caps.cup(9, 10), 8);  // CSI 10;11H
  EXPECT_EQ(caps.hpa(77), 5);     // CSI 78G
  EXPECT_EQ(caps.ech(20), 5);     // CSI 20X
  EXPECT_EQ(caps.rep(20), 6);     // x CSI 19b
  EXPECT_EQ(caps.cub1, 1);
  EXPECT_EQ(caps.clear, 7);
  EXPECT_TRUE(caps.bce);
  EXPECT_THROW(SequenceLengths::FromTerminfo("no-such-terminal"), std::runtime_error);
}

TEST(LeastForUpdate, BarMovingDownARowCostsAMoveAColourAndTheGlyphsPerRowAndTheWrapper) {
  const SequenceLengths caps = AnsiLengths();
  TerminalState before = Blank(3, 10, On(15, 3));
  Put(before, 1, 1, "hello", On(15, 5));
  Put(before, 2, 1, "world", On(15, 3));
  before.cursor = {3, 1};
  before.cursor_visible = false;
  TerminalState after = before;
  Put(after, 1, 1, "hello", On(15, 3));
  Put(after, 2, 1, "world", On(15, 5));
  const LeastBytes least = LeastForUpdate(caps, before, after, false);
  EXPECT_EQ(least.changed_cells, 10);
  EXPECT_EQ(least.moves, 3 + 2);  // home, then CR LF
  EXPECT_EQ(least.looks, 8 + 5);  // CSI 97;43m, then CSI 45m
  EXPECT_EQ(least.glyphs, 10);
  EXPECT_EQ(least.wrapper, 16);
  EXPECT_EQ(least.Total(), 44);
  EXPECT_EQ(LeastForUpdate(caps, before, after, true).Total(), 48);
  EXPECT_EQ(LeastForUpdate(caps, after, after, true).Total(), 0);
}

TEST(LeastForUpdate, BlanksAreErasedOrRepeatedWhereTheTerminalCanAndAGapIsRewritten) {
  SequenceLengths caps = AnsiLengths();
  TerminalState before = Blank(1, 20, On(15, 5));
  Put(before, 1, 1, "abcdefghijklmnopqrst", On(15, 5));
  before.cursor = {1, 1};
  before.pen = On(15, 5);
  before.cursor_visible = false;
  TerminalState after = Blank(1, 20, On(0, 5));  // a blank's foreground does not show
  after.cursor_visible = false;
  EXPECT_EQ(LeastForUpdate(caps, before, after, false).Total(), 3);  // CSI K
  caps.el = kAbsentCapability;
  EXPECT_EQ(LeastForUpdate(caps, before, after, false).Total(), 5);  // CSI 20X
  caps.ech = {};
  EXPECT_EQ(LeastForUpdate(caps, before, after, false).Total(), 6);  // space CSI 19b
  caps.rep = {};
  EXPECT_EQ(LeastForUpdate(caps, before, after, false).Total(), 20);

  // One unchanged cell between two changed ones costs its glyph, not a move round it.
  TerminalState gap_after = before;
  Put(gap_after, 1, 1, "X", On(15, 5));
  Put(gap_after, 1, 3, "Y", On(15, 5));
  const LeastBytes gap = LeastForUpdate(caps, before, gap_after, false);
  EXPECT_EQ(gap.moves, 0);
  EXPECT_EQ(gap.glyphs, 3);
}

TEST(LeastForRepaint, ErasesInTheCommonestBackgroundThenDrawsWhatDiffers) {
  const SequenceLengths caps = AnsiLengths();
  TerminalState after = Blank(25, 80, On(15, 5));
  Put(after, 1, 1, "hi", On(15, 5));
  after.cursor_visible = false;
  TerminalState before = Blank(25, 80);
  before.cursor_visible = false;
  const LeastBytes least = LeastForRepaint(caps, before, after, false);
  // CSI 45m, CSI H CSI 2J, CSI 97m, "hi", and the wrapper.
  EXPECT_EQ(least.Total(), 5 + 7 + 5 + 2 + 16);
}

LogEntry Output(std::string bytes, Clock::time_point time) {
  LogEntry entry;
  entry.time = time;
  entry.bytes = std::move(bytes);
  return entry;
}

TEST(FrameAnalyzer, CutsFramesAtSynchronizedBlocksAndPausesAndDecodesErasesAndRepeats) {
  FrameAnalyzer analyzer(25, 80, AnsiLengths());
  const Clock::time_point t = Clock::now();
  using std::chrono::milliseconds;
  const Episode episode = analyzer.Replay({
      // Two blocks in one read, the second split across reads; then a pause and a bare update.
      Output("\x1b[?2026h\x1b[1;1H\x1b[45m\x1b[5X\x1b[?2026l\x1b[?20", t),
      Output("26h\x1b[2;1Ha\x1b[3b\x1b[?2026l", t + milliseconds(1)),
      Output("\x1b[3;1Hb", t + milliseconds(20)),
      Output("c", t + milliseconds(21)),
  });
  ASSERT_EQ(episode.frames.size(), 3u);
  EXPECT_EQ(episode.frames[0].bytes, 31);
  EXPECT_EQ(episode.frames[1].bytes, 27);
  EXPECT_EQ(episode.frames[2].bytes, 8);
  const TerminalState screen = analyzer.Snapshot();
  EXPECT_EQ(screen.At(1, 5).look.background, Indexed(5));
  EXPECT_EQ(screen.At(1, 6).look.background.kind, Colour::Kind::kDefault);
  EXPECT_EQ(screen.At(2, 4).glyph, "a");
  EXPECT_EQ(screen.At(2, 5).glyph, "");
  EXPECT_EQ(screen.At(3, 2).glyph, "c");
  EXPECT_TRUE(episode.frames[1].changes_cells);

  // What one read brings round a block is that block's frame; an earlier read's is not.
  const Episode written_whole = analyzer.Replay({
      Output("\x1b[4;1Hd", t + milliseconds(30)),
      Output("\x1b[?25l\x1b[?2026h\x1b[5;1He\x1b[?2026l\x1b[?25h", t + milliseconds(31)),
  });
  ASSERT_EQ(written_whole.frames.size(), 2u);
  EXPECT_EQ(written_whole.frames[1].bytes, 35);
}

}  // namespace
}  // namespace bench
