// The emulated video adapter: text-mode memory from B0000h to CFFFFh, the BIOS mode query, the
// display status ports with a modelled beam, the hardware cursor and speaker, the interrupt
// mask, and the pacing that hands finished frames to the display as the real beam would.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "pc/clock.h"
#include "pc/display.h"

namespace pc {

inline constexpr uint16_t kMonochromeSegment = 0xB000;
inline constexpr uint16_t kColourSegment = 0xB800;
inline constexpr uint16_t kMonochromeStatusPort = 0x3BA;
inline constexpr uint16_t kColourStatusPort = 0x3DA;
inline constexpr uint8_t kColourTextMode = 3;
inline constexpr uint8_t kMonochromeTextMode = 7;

struct BeamTiming {
  int64_t line_nanos;
  int lines_per_frame;
  int first_blank_line;   // the vertical blank runs from here to the frame's last line
  int64_t retrace_nanos;  // bit 0 is 1 during the last part of every line
};

inline constexpr BeamTiming kColourBeam{63'700, 262, 200, 19'000};
inline constexpr BeamTiming kMonochromeBeam{54'300, 370, 350, 10'000};
inline constexpr int64_t kPortReadNanos = 1'000;

struct VideoModeInfo {
  uint8_t mode;
  uint8_t columns;
};

class VideoAdapter {
 public:
  static constexpr uint32_t kMemoryBase = 0xB0000;
  static constexpr uint32_t kMemorySize = 0x20000;

  VideoAdapter(Clock& clock, Display& display);
  VideoAdapter(const VideoAdapter&) = delete;
  VideoAdapter& operator=(const VideoAdapter&) = delete;

  // BIOS video service 10h, function 0Fh.
  VideoModeInfo BiosVideoMode() const { return {mode_, 80}; }
  void SetVideoMode(uint8_t mode);

  // Real-mode memory access: segment * 16 + offset always lands inside the array.
  uint8_t ReadByte(uint16_t segment, uint16_t offset) const;
  void WriteByte(uint16_t segment, uint16_t offset, uint8_t value);
  uint16_t ReadWord(uint16_t segment, uint16_t offset) const;
  void WriteWord(uint16_t segment, uint16_t offset, uint16_t value);

  // Status port read: costs one microsecond of emulated time and may present a frame.
  uint8_t InPort(uint16_t port);

  void DisableInterrupts() { ++interrupt_mask_depth_; }
  void EnableInterrupts() {
    if (interrupt_mask_depth_ > 0) --interrupt_mask_depth_;
  }
  int InterruptMaskDepth() const { return interrupt_mask_depth_; }

  // The visible page of the current mode, for the console and for tests (1-based row/column).
  uint16_t VisibleSegment() const;
  uint8_t CharAt(int row, int column) const;
  uint8_t AttrAt(int row, int column) const;
  void SetCell(int row, int column, uint8_t character, uint8_t attribute);

  void SetCursorPosition(int row, int column);  // 1-based
  void SetCursorVisible(bool visible) { cursor_.visible = visible; }
  CursorState Cursor() const { return cursor_; }

  void Beep() {
    ++pending_beeps_;
    ++total_beeps_;
  }
  int TotalBeeps() const { return total_beeps_; }

  // Brings the display up to date; does nothing until the program first writes video memory.
  void PresentNow();
  // Emulated time catches up with the real clock, after any wait of the program.
  void Reanchor();

  // True once the program has written video memory: before that nothing is ever presented.
  bool Drawn() const { return written_; }

  int64_t EmulatedNanos() const { return emulated_nanos_; }
  uint64_t PortReads() const { return port_reads_; }
  // Reads of one status port, so a test can tell which adapter the drawing code addressed.
  uint64_t PortReads(uint16_t port) const {
    if (port == kMonochromeStatusPort) return monochrome_port_reads_;
    return port == kColourStatusPort ? colour_port_reads_ : 0;
  }

 private:
  const BeamTiming& Beam() const;
  int64_t FrameNanos() const;
  int64_t NextBlankStartAfter(int64_t time) const;
  void PaceAtBlankStart();
  uint32_t PhysicalIndex(uint16_t segment, uint16_t offset) const;

  struct FreeMemory {
    void operator()(uint8_t* memory) const { std::free(memory); }
  };

  Clock& clock_;
  Display& display_;
  // 128 KiB, zeroed by the allocator: pages the program never writes are never made resident,
  // and the adapter costs the stack nothing.
  std::unique_ptr<uint8_t[], FreeMemory> memory_;
  uint8_t mode_ = kColourTextMode;
  CursorState cursor_{};
  int interrupt_mask_depth_ = 0;
  int16_t pending_beeps_ = 0;
  int total_beeps_ = 0;
  bool written_ = false;
  int64_t emulated_nanos_ = 0;
  int64_t next_blank_start_ = 0;
  uint64_t port_reads_ = 0;
  uint64_t monochrome_port_reads_ = 0;
  uint64_t colour_port_reads_ = 0;
};

}  // namespace pc
