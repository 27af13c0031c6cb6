// Replays a program's output through a terminal emulator of its own (libvterm), cuts it into
// frames and works out, for each, what the terminal showed before and after and the least the
// frame could have cost.
//
// A frame is what a person would see as one change: a synchronized-output block (CSI ? 2026 h
// to CSI ? 2026 l) whole, with whatever the same read brings just before or after it; and
// outside blocks, the bytes that arrive with no pause longer than kFrameGap between them.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "least_output.h"
#include "output_log.h"

struct VTerm;

namespace bench {

inline constexpr std::chrono::microseconds kFrameGap{3000};

struct Frame {
  Clock::time_point first_byte;
  Clock::time_point last_byte;
  int64_t bytes = 0;
  std::optional<int64_t> writes_at_end;  // the program's write calls so far, where sampled
  bool changes_screen = false;           // cells, or the cursor or a mode
  bool changes_cells = false;
  bool asks_acknowledgement = false;  // holds CSI 5 n
  LeastBytes least;                   // for this frame alone, from the screen before it
  LeastBytes least_as_repaint;        // for painting the frame's screen whole
};

struct Episode {
  std::vector<Frame> frames;
  int64_t bytes = 0;
  TerminalState before;
  TerminalState after;
  bool acknowledging = false;  // the program had asked for acknowledgements by the end
};

class FrameAnalyzer {
 public:
  FrameAnalyzer(int rows, int columns, SequenceLengths caps);
  ~FrameAnalyzer();
  FrameAnalyzer(const FrameAnalyzer&) = delete;
  FrameAnalyzer& operator=(const FrameAnalyzer&) = delete;

  // Replays the entries and returns their frames.
  Episode Replay(const std::vector<LogEntry>& entries);

  TerminalState Snapshot() const;

  // The least for an episode taken as one update from its first screen to its last.
  LeastBytes LeastAsOneUpdate(const Episode& episode) const;
  // The least for the frames the episode showed, each from the one before.
  static LeastBytes LeastFrameByFrame(const Episode& episode);
  // The least for painting the episode's last screen whole.
  LeastBytes LeastAsRepaint(const Episode& episode) const;

  // Called by libvterm.
  void NoteCursorVisible(bool visible) { cursor_visible_ = visible; }
  void NoteAlternateScreen(bool on) { alternate_screen_ = on; }

 private:
  struct VTermDeleter {
    void operator()(::VTerm* vt) const;
  };

  void Feed(std::string_view bytes, Clock::time_point time, std::optional<int64_t> writes);
  void CloseFrame(Episode& episode);
  void OutputChunk(Episode& episode, const LogEntry& entry);

  SequenceLengths caps_;
  int rows_;
  int columns_;
  std::unique_ptr<::VTerm, VTermDeleter> vterm_;
  bool cursor_visible_ = true;
  bool alternate_screen_ = false;
  bool acknowledging_ = false;
  bool in_sync_ = false;
  std::string tail_;  // the stream's last bytes, for markers split across reads
  std::optional<Clock::time_point> last_output_;

  // The frame being built.
  bool frame_open_ = false;
  Frame frame_;
  TerminalState frame_before_;
  std::string frame_bytes_;
};

}  // namespace bench
