// Frames no faster than the terminal takes them. Every frame written asks the terminal to report
// its status; until the answer comes back, the bytes before it may still be on their way (a slow
// link, a terminal that cannot keep up), so further pictures are only kept, the newest replacing
// the older, and the newest goes out as one frame once the answer arrives. A terminal that leaves
// a request unanswered for a second is taken as one that never answers (some emulators, serial
// consoles, recorders, a multiplexer that drops the answers): asking stops and every picture goes
// out as it comes, paced by the adapter alone, until an answer turns up after all. No input or
// output of its own: the writer sends, the key source reports answers, and the caller asks when
// the wait runs out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/clock.h"

namespace terminal {

// The device status request, and the answer of a terminal in good order.
inline constexpr std::string_view kStatusRequest = "\x1b[5n";
inline constexpr std::string_view kStatusAnswer = "\x1b[0n";

inline constexpr int64_t kAnswerTimeout = 1'000'000'000;
// How long answers still on their way are awaited before someone else gets the terminal.
inline constexpr int64_t kAnswerDrainTimeout = 200'000'000;

class FrameWriter {
 public:
  virtual ~FrameWriter() = default;
  // Writes the newest picture as the change from what the terminal shows, with `request` after
  // it in the same write. False when nothing differed, so nothing was written or asked.
  virtual bool WriteNewest(std::string_view request) = 0;
};

// What the terminal has sent, read into the key decoder: keys, and answers among them.
class InputReader {
 public:
  virtual ~InputReader() = default;
  // Reads the input that has arrived into the type-ahead, which drops what it has no room for.
  virtual void ReadArrived() = 0;
};

class FrameAcknowledgement {
 public:
  FrameAcknowledgement(const pc::Clock& clock, FrameWriter& writer)
      : clock_(clock), writer_(writer) {}

  // The newest picture changed: written now, or kept while an answer is awaited.
  void Offer();
  // `count` answers arrived; the kept picture goes out once the newest request is answered. Any
  // answer shows that the terminal answers, so frames ask again.
  void Answered(int count);
  // The kept picture goes out once its wait has run out.
  void Check();
  // When Check must run; none while nothing is kept.
  std::optional<int64_t> Deadline() const;
  // Requests written whose answers are still expected: none from a terminal taken as silent.
  bool Outstanding() const { return !silent_ && answered_ < requested_; }
  // The kept picture goes out now, asking nothing: the terminal is about to change hands.
  void Flush();
  // The answers still awaited are no longer expected (they were awaited long enough).
  void Abandon() { answered_ = requested_; }

 private:
  // A request unanswered for its whole second: the terminal does not answer.
  void NoteSilence();
  bool Waiting() const;
  void Write();

  const pc::Clock& clock_;
  FrameWriter& writer_;
  uint64_t requested_ = 0;
  uint64_t answered_ = 0;
  int64_t requested_at_ = 0;
  bool kept_ = false;
  bool silent_ = false;
};

}  // namespace terminal
