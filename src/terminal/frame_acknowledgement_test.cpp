/*
 * Drives FrameAcknowledgement by hand, with a clock that the tests move forward and a terminal
 * that logs its writes, so a wait of a second costs no real time. A picture is just a number: Draw
 * raises it and offers it. The log then shows which numbers went out and, by a question mark,
 * which of them carried a request.
 */
#include "terminal/frame_acknowledgement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

constexpr int64_t kFrame = 16'666'667;

// Records each write as the picture it carried and the request after it.
class FakeTerminal final : public FrameWriter {
 public:
  bool WriteNewest(std::string_view request) override {
    // False for an unchanged picture, as FrameWriter demands; otherwise a request would be counted
    // that was never sent, and the next picture held back for its answer.
    if (newest_ == shown_) return false;
    shown_ = newest_;
    writes.push_back(std::to_string(newest_) + (request.empty() ? "" : "?"));
    return true;
  }
  void Draw(FrameAcknowledgement& acknowledgement) {
    // Raised before the offer, because Offer may write at once and must find the new number.
    ++newest_;
    acknowledgement.Offer();
  }

  std::vector<std::string> writes;

 private:
  int newest_ = 0;
  int shown_ = 0;
};

struct Fixture {
  pc::InstantClock clock;
  FakeTerminal terminal;
  FrameAcknowledgement acknowledgement{clock, terminal};
};

using Writes = std::vector<std::string>;

TEST(FrameAcknowledgementTest, OnAFastTerminalEveryFrameGoesOutWithItsRequest) {
  Fixture f;
  for (int frame = 0; frame < 3; ++frame) {
    f.terminal.Draw(f.acknowledgement);
    f.clock.Advance(kFrame / 4);
    f.acknowledgement.Answered(1);
    f.clock.Advance(kFrame);
  }
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2?", "3?"}));
  EXPECT_FALSE(f.acknowledgement.Outstanding());
  EXPECT_EQ(f.acknowledgement.Deadline(), std::nullopt);
}

TEST(FrameAcknowledgementTest, WhileAnAnswerIsAwaitedOnlyTheNewestPictureIsKept) {
  Fixture f;
  f.terminal.Draw(f.acknowledgement);
  for (int frame = 0; frame < 5; ++frame) {
    f.clock.Advance(kFrame);
    f.terminal.Draw(f.acknowledgement);
  }
  EXPECT_EQ(f.terminal.writes, (Writes{"1?"}));
  f.acknowledgement.Check();  // nothing has run out
  EXPECT_EQ(f.terminal.writes, (Writes{"1?"}));
  f.acknowledgement.Answered(1);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "6?"}));
  EXPECT_TRUE(f.acknowledgement.Outstanding());  // the second frame's answer
  f.acknowledgement.Answered(1);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "6?"})) << "nothing kept, nothing written";
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "6?", "7?"}));
}

TEST(FrameAcknowledgementTest, ARequestUnansweredForItsSecondStopsTheAskingAndTheKeeping) {
  Fixture f;
  const int64_t start = f.clock.NowNanos();
  f.terminal.Draw(f.acknowledgement);
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.acknowledgement.Deadline(), start + kAnswerTimeout);
  // One nanosecond short of the second, the request still counts as awaited. The next nanosecond
  // reaches the deadline exactly, and that is enough to send picture 2 without a request.
  f.clock.Advance(kAnswerTimeout - 1);
  f.acknowledgement.Check();
  EXPECT_EQ(f.terminal.writes, (Writes{"1?"}));
  f.clock.Advance(1);
  f.acknowledgement.Check();
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2"}));
  EXPECT_EQ(f.acknowledgement.Deadline(), std::nullopt);
  EXPECT_FALSE(f.acknowledgement.Outstanding()) << "no answer is expected any more";
  // Every picture from then on goes out as it is drawn, asking nothing.
  f.terminal.Draw(f.acknowledgement);
  f.clock.Advance(kFrame);
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2", "3", "4"}));
  EXPECT_EQ(f.acknowledgement.Deadline(), std::nullopt);
}

TEST(FrameAcknowledgementTest, ARequestLeftUnansweredWhileNothingWasDrawnIsSeenAtTheNextPicture) {
  Fixture f;
  f.terminal.Draw(f.acknowledgement);
  f.clock.Advance(5 * kAnswerTimeout);  // the reader reads; nothing is kept, nothing runs out
  // With nothing kept there was no deadline to act on, so Offer itself must notice the silence
  // before it writes. Otherwise 2 would ask again and 3 would be held back.
  f.terminal.Draw(f.acknowledgement);
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2", "3"}));
}

TEST(FrameAcknowledgementTest, AnAnswerAfterItsSecondTurnsTheAskingBackOn) {
  Fixture f;
  f.terminal.Draw(f.acknowledgement);
  f.clock.Advance(kAnswerTimeout);
  f.terminal.Draw(f.acknowledgement);
  f.clock.Advance(kAnswerTimeout / 2);
  f.acknowledgement.Answered(1);  // a slow link's
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2"}));
  f.terminal.Draw(f.acknowledgement);
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2", "3?"})) << "kept while its answer is awaited";
  f.acknowledgement.Answered(1);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2", "3?", "4?"}));
  // Answers beyond those asked for (to requests abandoned) hold nothing up later.
  f.acknowledgement.Answered(5);
  // Three requests went out, with 1, 3 and 4, and two had been answered, so just one of the five
  // answers counts. Were the rest added too, picture 6 would find nothing outstanding and go out
  // after 5 instead of being kept.
  f.terminal.Draw(f.acknowledgement);
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2", "3?", "4?", "5?"}));
}

TEST(FrameAcknowledgementTest, AnswersAbandonedBeforeAHandoverStillTurnTheAskingBackOn) {
  Fixture f;
  f.terminal.Draw(f.acknowledgement);
  f.clock.Advance(kAnswerTimeout);
  f.acknowledgement.Flush();  // nothing kept; the silence is noticed all the same
  EXPECT_FALSE(f.acknowledgement.Outstanding()) << "a silent terminal's answer is not awaited";
  // Evens the counts but leaves the silence as it was, which is why picture 2 asks nothing. The
  // answer that follows finds no request open; its arrival alone ends the silence.
  f.acknowledgement.Abandon();
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2"})) << "still silent after the handover";
  f.acknowledgement.Answered(1);
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2", "3?"}));
}

TEST(FrameAcknowledgementTest, AFrameWithNothingToChangeAsksNothing) {
  Fixture f;
  // WriteNewest reports no change, so no request is counted, and the picture is no longer marked
  // as kept.
  f.acknowledgement.Offer();  // the picture the terminal already shows
  EXPECT_TRUE(f.terminal.writes.empty());
  EXPECT_FALSE(f.acknowledgement.Outstanding());
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?"}));
}

TEST(FrameAcknowledgementTest, BeforeTheTerminalChangesHandsTheKeptPictureGoesOutAskingNothing) {
  Fixture f;
  f.terminal.Draw(f.acknowledgement);
  f.terminal.Draw(f.acknowledgement);
  f.acknowledgement.Flush();
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2"}));
  // Flush asked nothing of its own; the answer still due is the one to picture 1. Abandon must
  // write it off, or picture 3 would be kept waiting for it.
  EXPECT_TRUE(f.acknowledgement.Outstanding());
  f.acknowledgement.Abandon();
  EXPECT_FALSE(f.acknowledgement.Outstanding());
  f.acknowledgement.Flush();  // nothing kept
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2", "3?"}));
}

}  // namespace
}  // namespace terminal
