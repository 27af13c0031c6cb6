/*
 * The video primitives run here against an emulated adapter, and the tests look at three things:
 * the bytes left in video memory, the number of status-port reads, and the emulated time and
 * interrupt mask while drawing. Since every cell access waits on the status port, a read count of
 * zero proves that a call touched no cell. Tests that compare several modes or positions build a
 * new machine for each, so that neither memory nor counters carry over.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pc/run_time_error.h"
#include "support/screen_picture.h"
#include "support/test_machine.h"
#include "window/window.h"

namespace window {
namespace {

using testing_support::FilledPicture;
using testing_support::FillWithDots;
using testing_support::PageBytes;
using testing_support::Picture;
using testing_support::ReplaceRows;
using testing_support::RowText;
using testing_support::ScreenText;

class VideoPrimitivesTest : public ::testing::Test {
 protected:
  testing_support::TestMachine machine_;
  pc::VideoAdapter& video_ = machine_.pc.video;
};

// For 20 on 1 the sum is 16 + 20 = 36, and 112 more gives 148, or 94h: blink, background 1,
// foreground 4. The extra 16 in the foreground and the 112 together make the blink bit, 128.
// Background 8 reaches the same bit without the correction.
TEST(ColorAttr, CombinesColoursAndTurnsForegroundsAbove15IntoBlink) {
  struct Case {
    int16_t foreground, background, attribute;
  };
  for (const Case c : {Case{15, 3, 63}, Case{15, 5, 95}, Case{20, 1, 148}, Case{7, 0, 7},
                       Case{16, 0, 128}, Case{0, 8, 128}}) {
    EXPECT_EQ(ColorAttr(c.foreground, c.background), c.attribute)
        << c.foreground << " on " << c.background;
  }
}

// Both calls return before the adapter is even selected.
TEST_F(VideoPrimitivesTest, EmptyTextsLeaveTheScreenAndThePortsAlone) {
  FillWithDots(video_);
  const std::vector<uint8_t> before = PageBytes(video_);
  QPRINT(video_, 3, 3, "", 0x1F);
  QPRINTC(video_, 3, 1, 80, "", 0x1F);
  EXPECT_EQ(PageBytes(video_), before);
  EXPECT_EQ(video_.PortReads(), 0u);
}

// The offset simply grows by two per character, with no check for the row's end. Columns 77 to 80
// take four characters, and the fifth lands at offset 320, which is row 3, column 1.
TEST_F(VideoPrimitivesTest, TextPastTheLastColumnContinuesOnTheNextRow) {
  QPRINT(video_, 2, 77, "abcdef", 0x1F);
  EXPECT_EQ(RowText(video_, 2, 77, 4), "abcd");
  EXPECT_EQ(RowText(video_, 3, 1, 3), "ef ");
  EXPECT_EQ(video_.AttrAt(3, 2), 0x1F);
  EXPECT_EQ(video_.AttrAt(3, 3), 0x00);
}

// Bytes go straight into video memory, so a carriage return or line feed moves nothing and appears
// as a glyph.
TEST_F(VideoPrimitivesTest, TextUsesTheAttributesLowByteAndShowsControlCodesAsGlyphs) {
  QPRINT(video_, 1, 1, "\x04\x0d\x0a", 0x7F1E);
  EXPECT_EQ(RowText(video_, 1, 1, 3), "♦♪◙");
  EXPECT_EQ(video_.AttrAt(1, 3), 0x1E);
}

// The cell index is 409 * 80 + 47 = 32767, and two bytes a cell make 65534; adding two more
// overflows 16 bits to zero.
TEST_F(VideoPrimitivesTest, OffsetsWrapWithinTheSegment) {
  // Row 410, column 48 is offset FFFEh: the second cell wraps to offset 0, row 1 column 1.
  QPRINT(video_, 410, 48, "AB", 0x1F);
  EXPECT_EQ(video_.ReadByte(pc::kColourSegment, 0xFFFE), 'A');
  EXPECT_EQ(video_.CharAt(1, 1), 'B');
  EXPECT_EQ(video_.AttrAt(1, 1), 0x1F);
}

// Both halves round down: 1 and 80 give 81 / 2 = 40, less 5 for ten or eleven characters alike, so
// 35. Nine characters between 5 and 9 start at 7 - 4 = 3, left of the span, because nothing clips
// them. Column 257 counts as 1.
TEST_F(VideoPrimitivesTest, CentredTextStartsAtTheMiddleLessHalfItsLength) {
  struct Case {
    int16_t left, right;
    std::string_view text;
    int start_column;
  };
  for (const Case c : {Case{1, 80, "0123456789", 35}, Case{1, 80, "0123456789A", 35},
                       Case{10, 44, "thirteen char", 21}, Case{5, 9, "ninechars", 3},
                       Case{257, 80, "ab", 39}}) {  // only the columns' low bytes count
    testing_support::TestMachine fresh;
    QPRINTC(fresh.pc.video, 4, c.left, c.right, c.text, 0x1F);
    std::string expected(static_cast<size_t>(c.start_column - 1), ' ');
    expected += c.text;
    // One cell more than the text is read, to show that nothing follows it.
    EXPECT_EQ(RowText(fresh.pc.video, 4, 1, static_cast<int>(expected.size()) + 1), expected + " ")
        << c.text << " between " << c.left << " and " << c.right;
  }
}

TEST_F(VideoPrimitivesTest, FillAndRecolourCoverExactlyTheRectangle) {
  FillWithDots(video_);
  QFILL(video_, 2, 3, 2, 4, 0x2B, 0x1F);  // '+' on blue
  QATTR(video_, 3, 5, 3, 3, 0x4E);        // overlaps the fill and the dots
  QFILL(video_, 8, 10, 1, 1, '#', 0x70);  // one cell
  QATTR(video_, 8, 12, 1, 1, 0x70);
  const std::string dots(80, '.');
  EXPECT_SCREEN(ReplaceRows(FilledPicture('.'), 2,
                            {
                                "..++++" + dots.substr(6),
                                "..++++" + dots.substr(6),
                                dots,
                                dots,
                                dots,
                                dots,
                                ".........#" + dots.substr(10),
                            }),
                ScreenText(video_));
  // The recolouring covers rows 3 to 5 and columns 5 to 7. It writes only the attribute byte of
  // each cell, so it shows here but not in the character picture above, where the plus signs and
  // dots are unchanged.
  EXPECT_SCREEN(Picture({"", "  bbbb", "  bbRRR", "    RRR", "    RRR", "", "", "         I I"}),
                testing_support::AttributePicture(
                    video_, {{0x07, ' '}, {0x1F, 'b'}, {0x4E, 'R'}, {0x70, 'I'}}));
}

TEST_F(VideoPrimitivesTest, SaveThenRestoreGivesBackCharactersAndAttributes) {
  FillWithDots(video_);
  QPRINT(video_, 5, 10, "keep me", 0x5F);
  const std::vector<uint8_t> before = PageBytes(video_);
  // Two spare cells in front of the 27 needed let the test save to a position inside the buffer;
  // the EEEEh pattern shows whether they were overwritten.
  std::array<uint16_t, 3 * 9 + 2> buffer{};
  buffer.fill(0xEEEE);
  QSAVE(video_, 4, 9, 3, 9, std::span(buffer).subspan(2));
  EXPECT_EQ(buffer[0], 0xEEEE);          // nothing before the buffer position
  EXPECT_EQ(buffer[2], 0x072E);          // a dot in 07h: character low, attribute high
  EXPECT_EQ(buffer[2 + 9 + 1], 0x5F6B);  // 'k' starts the middle row
  // The whole page is overwritten, so what comes back can only come from the buffer.
  QFILL(video_, 1, 1, 25, 80, 'x', 0x4F);
  QREST(video_, 4, 9, 3, 9, std::span<const uint16_t>(buffer).subspan(2));
  const std::vector<uint8_t> after = PageBytes(video_);
  for (int row = 4; row <= 6; ++row) {
    for (int column = 9; column <= 17; ++column) {
      // The page holds 80 cells a row and two bytes a cell, the character at the even offset and
      // the attribute after it.
      const size_t at = static_cast<size_t>(((row - 1) * 80 + column - 1) * 2);
      ASSERT_EQ(after[at], before[at]) << row << "," << column;
      ASSERT_EQ(after[at + 1], before[at + 1]) << row << "," << column;
    }
  }
  EXPECT_EQ(video_.CharAt(3, 9), 'x');  // outside the rectangle the fill stays
  EXPECT_EQ(video_.CharAt(4, 18), 'x');
}

TEST_F(VideoPrimitivesTest, SavingOrRestoringPastTheBufferEndIsASubscriptError) {
  std::array<uint16_t, 5> buffer{};
  // The unary plus turns each lambda into a plain function pointer; without it the two would have
  // different types and could not share one list.
  for (const auto& attempt :
       {+[](pc::VideoAdapter&v, std::span<uint16_t> b) { QSAVE(v, 1, 1, 2, 3, b); },
        +[](pc::VideoAdapter&v, std::span<uint16_t> b) { QREST(v, 1, 1, 2, 3, b); }}) {
    try {
      attempt(video_, buffer);
      ADD_FAILURE() << "six cells went into a buffer of five";
    } catch (const pc::RunTimeError& error) {
      EXPECT_EQ(error.Number(), pc::kSubscriptOutOfRange);
    }
  }
  // This check must come before the saves below, since an accepted save polls the port for its
  // cells.
  EXPECT_EQ(video_.PortReads(), 0u);                        // refused before any cell was touched
  QSAVE(video_, 1, 1, 1, 5, buffer);                        // an exact fit is fine
  // The subspan that starts at the buffer's end is valid and empty, and zero rows need no room.
  QSAVE(video_, 1, 1, 0, 9, std::span(buffer).subspan(5));  // and so is no cell at all
}

// With five rows of -1 columns the row loop still runs, masking and unmasking interrupts five
// times, but no cell is visited.
TEST_F(VideoPrimitivesTest, ZeroOrNegativeCountsTouchNothing) {
  FillWithDots(video_);
  const std::vector<uint8_t> before = PageBytes(video_);
  QFILL(video_, 3, 3, 0, 5, 'x', 0x1F);
  QFILL(video_, 3, 3, 5, -1, 'x', 0x1F);
  QATTR(video_, 3, 3, -2, 4, 0x1F);
  EXPECT_EQ(PageBytes(video_), before);
  EXPECT_EQ(video_.PortReads(), 0u);
}

// Records the interrupt mask at each presented frame: frames are handed over from inside the
// status-port reads, so they show whether a row was being drawn at that moment.
class MaskObservingDisplay final : public pc::Display {
 public:
  void Present(const pc::ScreenFrame&) override {
    // The adapter needs the display in its constructor, so the pointer back is set only
    // afterwards; a frame presented before that is ignored.
    if (video != nullptr) masked.push_back(video->InterruptMaskDepth());
  }
  const pc::VideoAdapter* video = nullptr;
  std::vector<int> masked;
};

TEST(VideoPrimitivesMasking, InterruptsAreMaskedWhileARowIsDrawnAndUnmaskedAfterwards) {
  pc::InstantClock clock;
  MaskObservingDisplay display;
  pc::VideoAdapter video(clock, display);
  display.video = &video;
  video.SetCell(1, 1, ' ', 0x07);         // presenting starts with the first write
  QFILL(video, 1, 1, 25, 80, 'x', 0x1F);  // 2,000 cells span about ten frames
  // The 600 characters run on over several rows, yet a text is masked once as a whole, not row by
  // row.
  QPRINT(video, 1, 1, std::string(600, 'y'), 0x1F);
  // Without enough frames the loop below would pass having checked little or nothing.
  EXPECT_GE(display.masked.size(), 10u);
  // Exactly 1 means that drawing is masked and that the masks do not nest.
  for (const int depth : display.masked) EXPECT_EQ(depth, 1);
  EXPECT_EQ(video.InterruptMaskDepth(), 0);
}

TEST_F(VideoPrimitivesTest, EveryCellWaitsForTheStartOfARetrace) {
  // A cell that waits for the end of one retrace and the start of the next costs a scan line.
  QFILL(video_, 1, 1, 1, 100, 'x', 0x1F);  // within one frame's visible lines, no blank between
  // The last cell was written at the start of a retrace, so the clock is read at that point of a
  // scan line. Fifty cells then cost fifty whole lines, with no shorter first wait to spoil the
  // average.
  const int64_t start = video_.EmulatedNanos();
  QFILL(video_, 3, 1, 1, 50, 'x', 0x1F);
  const int64_t per_cell = (video_.EmulatedNanos() - start) / 50;
  EXPECT_NEAR(static_cast<double>(per_cell), static_cast<double>(pc::kColourBeam.line_nanos),
              1'000.0);
}

// The centred "c" lands at column (1 + 3) / 2 - 0 = 2, byte offset 2. Row 2 holds two 'f' cells in
// 70h, and the first is recoloured to 0Fh before the save. Row 3 starts at 2 * 160 = 320, where
// the restored words must therefore be 0F66h and 7066h.
TEST_F(VideoPrimitivesTest, MonochromeModeUsesSegmentB000AndPort3BA) {
  video_.SetVideoMode(pc::kMonochromeTextMode);
  QPRINT(video_, 1, 1, "m", 0x07);
  QPRINTC(video_, 1, 1, 3, "c", 0x07);
  QFILL(video_, 2, 1, 1, 2, 'f', 0x70);
  QATTR(video_, 2, 1, 1, 1, 0x0F);
  std::array<uint16_t, 2> buffer{};
  QSAVE(video_, 2, 1, 1, 2, buffer);
  QREST(video_, 3, 1, 1, 2, buffer);
  EXPECT_EQ(video_.ReadByte(pc::kMonochromeSegment, 0), 'm');
  EXPECT_EQ(video_.ReadByte(pc::kMonochromeSegment, 2), 'c');
  EXPECT_EQ(video_.ReadWord(pc::kMonochromeSegment, 320), 0x0F66);  // restored on row 3
  EXPECT_EQ(video_.ReadWord(pc::kMonochromeSegment, 322), 0x7066);
  EXPECT_EQ(buffer[0], 0x0F66);
  EXPECT_GT(video_.PortReads(pc::kMonochromeStatusPort), 0u);
  EXPECT_EQ(video_.PortReads(pc::kColourStatusPort), 0u);
  EXPECT_EQ(video_.ReadByte(pc::kColourSegment, 0), 0);
}

// Any mode other than the monochrome one takes the colour branch, so mode 2 must behave like the
// usual colour text mode.
TEST_F(VideoPrimitivesTest, ColourModesUseSegmentB800AndPort3DA) {
  for (const uint8_t mode : {uint8_t{2}, pc::kColourTextMode}) {
    testing_support::TestMachine fresh;
    fresh.pc.video.SetVideoMode(mode);
    QPRINT(fresh.pc.video, 1, 1, "c", 0x1F);
    QFILL(fresh.pc.video, 2, 1, 1, 1, 'f', 0x1F);
    EXPECT_EQ(fresh.pc.video.ReadByte(pc::kColourSegment, 0), 'c');
    EXPECT_EQ(fresh.pc.video.ReadByte(pc::kColourSegment, 160), 'f');
    EXPECT_EQ(fresh.pc.video.ReadByte(pc::kMonochromeSegment, 0), 0);
    EXPECT_GT(fresh.pc.video.PortReads(pc::kColourStatusPort), 0u);
    EXPECT_EQ(fresh.pc.video.PortReads(pc::kMonochromeStatusPort), 0u);
  }
}

// The mode changes between two calls on the same adapter, so a segment remembered from the first
// would put the "m" over the "c". The two segments are separate memory, which is why both letters
// can be read afterwards.
TEST_F(VideoPrimitivesTest, TheAdapterIsAskedAgainAtEveryCall) {
  QPRINT(video_, 1, 1, "c", 0x1F);
  video_.SetVideoMode(pc::kMonochromeTextMode);
  QPRINT(video_, 1, 1, "m", 0x07);
  EXPECT_EQ(video_.ReadByte(pc::kColourSegment, 0), 'c');
  EXPECT_EQ(video_.ReadByte(pc::kMonochromeSegment, 0), 'm');
}

}  // namespace
}  // namespace window
