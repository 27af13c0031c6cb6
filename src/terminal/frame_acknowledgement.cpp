#include "terminal/frame_acknowledgement.h"

#include <algorithm>

namespace terminal {

void FrameAcknowledgement::Offer() {
  kept_ = true;
  NoteSilence();
  if (!Waiting()) Write();
}

void FrameAcknowledgement::Answered(int count) {
  if (count <= 0) return;
  silent_ = false;
  // Answers come back in the order asked; one more than asked for is a late answer to requests
  // already abandoned.
  const uint64_t outstanding = requested_ - answered_;
  answered_ += std::min<uint64_t>(static_cast<uint64_t>(count), outstanding);
  if (kept_ && !Waiting()) Write();
}

void FrameAcknowledgement::Check() {
  NoteSilence();
  if (kept_ && !Waiting()) Write();
}

void FrameAcknowledgement::Flush() {
  NoteSilence();
  if (!kept_) return;
  kept_ = false;
  writer_.WriteNewest({});
}

std::optional<int64_t> FrameAcknowledgement::Deadline() const {
  if (!kept_ || !Outstanding()) return std::nullopt;
  return requested_at_ + kAnswerTimeout;
}

// Noticed whenever a picture comes or a wait runs out, so a terminal that has said nothing
// since long before the key that changes the picture is already known to be silent then.
void FrameAcknowledgement::NoteSilence() {
  if (Outstanding() && clock_.NowNanos() >= requested_at_ + kAnswerTimeout) silent_ = true;
}

bool FrameAcknowledgement::Waiting() const {
  return Outstanding() && clock_.NowNanos() < requested_at_ + kAnswerTimeout;
}

void FrameAcknowledgement::Write() {
  kept_ = false;
  const bool asking = !silent_;
  if (!writer_.WriteNewest(asking ? kStatusRequest : std::string_view{})) return;
  if (!asking) return;
  ++requested_;
  requested_at_ = clock_.NowNanos();
}

}  // namespace terminal
