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
    if (newest_ == shown_) return false;
    shown_ = newest_;
    writes.push_back(std::to_string(newest_) + (request.empty() ? "" : "?"));
    return true;
  }
  void Draw(FrameAcknowledgement& acknowledgement) {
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

TEST(FrameAcknowledgementTest, ATerminalThatNeverAnswersGetsTheNewestPictureEverySecond) {
  Fixture f;
  const int64_t start = f.clock.NowNanos();
  f.terminal.Draw(f.acknowledgement);
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.acknowledgement.Deadline(), start + kAnswerTimeout);
  f.clock.Advance(kAnswerTimeout - 1);
  f.acknowledgement.Check();
  EXPECT_EQ(f.terminal.writes, (Writes{"1?"}));
  f.clock.Advance(1);
  f.acknowledgement.Check();
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2?"}));
  EXPECT_EQ(f.acknowledgement.Deadline(), std::nullopt);
  // A picture drawn once the second has passed goes out as it is drawn.
  f.clock.Advance(kAnswerTimeout);
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2?", "3?"}));
}

TEST(FrameAcknowledgementTest, OnlyTheAnswerToTheNewestRequestReleasesAKeptPicture) {
  Fixture f;
  f.terminal.Draw(f.acknowledgement);
  f.clock.Advance(kAnswerTimeout);
  f.terminal.Draw(f.acknowledgement);  // after the timeout: a second request outstanding
  f.terminal.Draw(f.acknowledgement);
  f.acknowledgement.Answered(1);  // the first request's, late
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2?"}));
  f.acknowledgement.Answered(1);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2?", "3?"}));
  // Answers beyond those asked for (to requests abandoned) hold nothing up later.
  f.acknowledgement.Answered(5);
  f.acknowledgement.Answered(1);
  f.terminal.Draw(f.acknowledgement);
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2?", "3?", "4?"}));
}

TEST(FrameAcknowledgementTest, AFrameWithNothingToChangeAsksNothing) {
  Fixture f;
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
  EXPECT_TRUE(f.acknowledgement.Outstanding());
  f.acknowledgement.Abandon();
  EXPECT_FALSE(f.acknowledgement.Outstanding());
  f.acknowledgement.Flush();  // nothing kept
  f.terminal.Draw(f.acknowledgement);
  EXPECT_EQ(f.terminal.writes, (Writes{"1?", "2", "3?"}));
}

}  // namespace
}  // namespace terminal
