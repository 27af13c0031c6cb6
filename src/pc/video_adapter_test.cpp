/*
 * Drives the video adapter through its public calls and checks addressing, beam timing, pacing and
 * the hand-over of frames, then how a key wait ties in with them. Each status port read adds one
 * microsecond of emulated time, so loops over InPort both watch the beam and move it. The memory
 * and beam tests build a bare adapter over an InstantClock and a NullDisplay; those that look at
 * frames or slept time use a TestMachine, whose display keeps what was presented.
 */
#include "pc/video_adapter.h"

#include <gtest/gtest.h>

#include "support/null_display.h"
#include "support/test_machine.h"

namespace pc {
namespace {

// The drawing code's wait for one cell: the end of any retrace, then the start of the next.
void WaitForRetrace(VideoAdapter& video, uint16_t port) {
  while (video.InPort(port) & 1) {
  }
  while (!(video.InPort(port) & 1)) {
  }
}

TEST(VideoAdapter, EveryAddressOfBothSegmentsStaysInVideoMemory) {
  InstantClock clock;
  testing_support::NullDisplay display;
  VideoAdapter video(clock, display);
  // B8000h + FFFFh is C7FFFh, index 17FFFh of the array. The offset of the high byte is cut to 16
  // bits, so it stays in the segment instead of going on to C8000h.
  video.WriteWord(kColourSegment, 0xFFFF, 0x1234);  // the high byte wraps to offset 0
  EXPECT_EQ(video.ReadByte(kColourSegment, 0xFFFF), 0x34);
  EXPECT_EQ(video.ReadByte(kColourSegment, 0x0000), 0x12);
  video.WriteByte(kMonochromeSegment, 0x8000, 0xAB);  // B8000h seen from the other segment
  EXPECT_EQ(video.ReadByte(kColourSegment, 0), 0xAB);
}

TEST(VideoAdapter, ModeSelectsTheVisiblePage) {
  InstantClock clock;
  testing_support::NullDisplay display;
  VideoAdapter video(clock, display);
  EXPECT_EQ(video.BiosVideoMode().mode, 3);
  EXPECT_EQ(video.BiosVideoMode().columns, 80);
  video.SetCell(1, 2, 'c', 0x1F);
  EXPECT_EQ(video.ReadByte(kColourSegment, 2), 'c');
  // A mode change moves the visible page but clears nothing: cell (1, 2) is at offset 2 of either
  // segment, and the 'c' must survive.
  video.SetVideoMode(kMonochromeTextMode);
  video.SetCell(1, 2, 'm', 0x07);
  EXPECT_EQ(video.ReadByte(kMonochromeSegment, 2), 'm');
  EXPECT_EQ(video.ReadByte(kColourSegment, 2), 'c');
}

TEST(VideoAdapter, ColourBeamGivesOneCellPerLineAndAboutTwoHundredAFrame) {
  InstantClock clock;
  testing_support::NullDisplay display;
  VideoAdapter video(clock, display);
  // Lines the measurement up with the start of a retrace, so that the second wait spans one whole
  // line.
  WaitForRetrace(video, kColourStatusPort);
  const int64_t start = video.EmulatedNanos();
  WaitForRetrace(video, kColourStatusPort);
  // One cell costs one line period, to within the microsecond a port read costs.
  EXPECT_NEAR(video.EmulatedNanos() - start, kColourBeam.line_nanos, 1'000);

  int cells = 0;
  const int64_t frame = kColourBeam.line_nanos * kColourBeam.lines_per_frame;
  const int64_t end = video.EmulatedNanos() + 10 * frame;
  while (video.EmulatedNanos() < end) {
    WaitForRetrace(video, kColourStatusPort);
    ++cells;
  }
  EXPECT_NEAR(cells / 10.0, 200, 2);
}

TEST(VideoAdapter, VerticalBlankSetsBitsZeroAndThree) {
  InstantClock clock;
  testing_support::NullDisplay display;
  VideoAdapter video(clock, display);
  bool saw_blank = false;
  // 20,000 reads take 20 ms, longer than a frame of 262 x 63,700 ns (about 16.7 ms), so the loop
  // meets a blank wherever in the frame it starts.
  for (int read = 0; read < 20'000 && !saw_blank; ++read)
    saw_blank = (video.InPort(kColourStatusPort) & 9) == 9;
  EXPECT_TRUE(saw_blank);
}

TEST(VideoAdapter, MonochromePortFollowsItsOwnBeam) {
  InstantClock clock;
  testing_support::NullDisplay display;
  VideoAdapter video(clock, display);
  video.SetVideoMode(kMonochromeTextMode);
  WaitForRetrace(video, kMonochromeStatusPort);
  const int64_t start = video.EmulatedNanos();
  WaitForRetrace(video, kMonochromeStatusPort);
  EXPECT_NEAR(video.EmulatedNanos() - start, kMonochromeBeam.line_nanos, 1'000);
  for (int read = 0; read < 1000; ++read) EXPECT_EQ(video.InPort(kMonochromeStatusPort) & 8, 0);
  EXPECT_EQ(video.InPort(0x3D5), 0xFF);  // not a status port
}

TEST(VideoAdapter, FramesReachTheDisplayOnlyAfterTheFirstWrite) {
  testing_support::TestMachine machine;
  VideoAdapter& video = machine.pc.video;
  video.PresentNow();
  // 40 ms crosses at least two blanks, and at the second the adapter is over a frame ahead of the
  // clock, so the pacing does ask for a frame; the flag that the first write sets is what holds it
  // back.
  for (int read = 0; read < 40'000; ++read) video.InPort(kColourStatusPort);
  EXPECT_EQ(machine.display.Frames().size(), 0u);
  video.SetCell(1, 1, 'x', 0x07);
  video.PresentNow();
  ASSERT_EQ(machine.display.Frames().size(), 1u);
  EXPECT_EQ(machine.display.Frames()[0].cells[0], 'x');
}

TEST(VideoAdapter, EachVerticalBlankPresentsAFrameAndPacesToRealTime) {
  testing_support::TestMachine machine;
  VideoAdapter& video = machine.pc.video;
  video.SetCell(1, 1, 'x', 0x07);
  const int64_t frame = kColourBeam.line_nanos * kColourBeam.lines_per_frame;
  const int64_t start = video.EmulatedNanos();
  while (video.EmulatedNanos() < start + 30 * frame) video.InPort(kColourStatusPort);
  // The first blank comes within a frame of the start and needs no wait, so it presents nothing;
  // the tolerance of one allows for it.
  EXPECT_NEAR(static_cast<double>(machine.display.Frames().size()), 30, 1);
  // The virtual clock stands still while drawing, so pacing slept for all but one frame.
  EXPECT_NEAR(static_cast<double>(machine.clock.TotalSlept()), static_cast<double>(29 * frame),
              static_cast<double>(frame));
  // Between two blanks it runs at most one more frame ahead.
  EXPECT_LE(video.EmulatedNanos() - machine.clock.NowNanos(), 2 * frame);
}

TEST(VideoAdapter, DrawingThatKeepsUpWithRealTimeIsShownWholeAtTheNextWait) {
  testing_support::TestMachine machine;
  VideoAdapter& video = machine.pc.video;
  video.SetCell(1, 1, 'x', 0x07);
  video.Reanchor();
  // A highlight's worth of cells: 66 retrace waits cross a blank but stay within a frame.
  for (int cell = 0; cell < 66; ++cell) WaitForRetrace(video, kColourStatusPort);
  // Even with the 62 lines of a vertical blank, (66 + 62) x 63,700 ns is about 8.2 ms, under the
  // frame of 16.7 ms by which drawing may run ahead before it is presented.
  EXPECT_EQ(machine.display.Frames().size(), 0u);
  // Drawing on for three frames while the real clock keeps pace never has to wait either.
  const int64_t frame = kColourBeam.line_nanos * kColourBeam.lines_per_frame;
  const int64_t end = video.EmulatedNanos() + 3 * frame;
  while (video.EmulatedNanos() < end) {
    video.InPort(kColourStatusPort);
    // Moves the clock by what the read cost, so the lead stays where the cells left it, however
    // many blanks go by.
    machine.clock.Advance(kPortReadNanos);
  }
  EXPECT_EQ(machine.display.Frames().size(), 0u);
  video.PresentNow();
  EXPECT_EQ(machine.display.Frames().size(), 1u);
}

TEST(VideoAdapter, PresentedFrameCarriesCursorAndBeeps) {
  testing_support::TestMachine machine;
  VideoAdapter& video = machine.pc.video;
  video.SetCell(1, 1, 'x', 0x07);
  video.SetCursorPosition(24, 1);
  video.SetCursorVisible(true);
  video.Beep();
  video.PresentNow();
  // Presents again without a new write: the written flag stays set, while the first frame took the
  // pending beeps with it.
  video.PresentNow();
  const auto& frames = machine.display.Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].cursor.row, 23);
  EXPECT_TRUE(frames[0].cursor.visible);
  EXPECT_EQ(frames[0].beeps, 1);
  EXPECT_EQ(frames[1].beeps, 0);
}

TEST(BiosKeyboard, WaitsInOneBlockingCallPerKeyAndPresentsFirst) {
  testing_support::TestMachine machine;
  machine.pc.video.SetCell(1, 1, 'x', 0x07);
  machine.keys.AddCharacter('a');
  machine.keys.AddExtended(68);
  EXPECT_EQ(machine.pc.keyboard.ReadInput().key, KeyWord(0, 'a'));
  EXPECT_EQ(machine.pc.keyboard.ReadInput().key, KeyWord(68, 0));
  // One wait and one frame for each key, although both keys were scripted before the first read.
  EXPECT_EQ(machine.keys.Waits(), 2);
  EXPECT_EQ(machine.display.Frames().size(), 2u);
}

TEST(BiosKeyboard, TypeAheadBufferHoldsFifteenKeys) {
  KeyboardBuffer buffer;
  for (int key = 0; key < 20; ++key) buffer.Push(static_cast<uint16_t>(key));
  EXPECT_EQ(buffer.Count(), 15);
  // The oldest key is still at the front, so pushing onto a full buffer did not displace it.
  EXPECT_EQ(buffer.Pop().key, 0);
}

TEST(BiosKeyboard, WaitReanchorsEmulatedTimeToTheClock) {
  testing_support::TestMachine machine;
  machine.keys.AddCharacter('a');
  // Puts the clock five seconds past the emulated time, a gap that the key wait has to close.
  machine.clock.Advance(5'000'000'000);
  static_cast<void>(machine.pc.keyboard.ReadInput());
  EXPECT_EQ(machine.pc.video.EmulatedNanos(), machine.clock.NowNanos());
}

}  // namespace
}  // namespace pc
