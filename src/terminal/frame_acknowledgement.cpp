#include "terminal/frame_acknowledgement.h"

#include <algorithm>

namespace terminal {

void FrameAcknowledgement::Offer() {
  kept_ = true;
  if (!Waiting()) Write();
}

void FrameAcknowledgement::Answered(int count) {
  // Answers come back in the order asked; one more than asked for is a late answer to requests
  // already abandoned.
  const uint64_t outstanding = requested_ - answered_;
  answered_ += count <= 0 ? 0 : std::min<uint64_t>(static_cast<uint64_t>(count), outstanding);
  if (kept_ && !Waiting()) Write();
}

void FrameAcknowledgement::Check() {
  if (kept_ && !Waiting()) Write();
}

void FrameAcknowledgement::Flush() {
  if (!kept_) return;
  kept_ = false;
  writer_.WriteNewest({});
}

std::optional<int64_t> FrameAcknowledgement::Deadline() const {
  if (!kept_ || !Outstanding()) return std::nullopt;
  return requested_at_ + kAnswerTimeout;
}

bool FrameAcknowledgement::Waiting() const {
  return Outstanding() && clock_.NowNanos() < requested_at_ + kAnswerTimeout;
}

void FrameAcknowledgement::Write() {
  kept_ = false;
  if (!writer_.WriteNewest(kStatusRequest)) return;
  ++requested_;
  requested_at_ = clock_.NowNanos();
}

}  // namespace terminal
