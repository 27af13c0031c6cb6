#include "pc/video_adapter.h"

#include <new>

namespace pc {

VideoAdapter::VideoAdapter(Clock& clock, Display& display)
    : clock_(clock),
      display_(display),
      memory_(static_cast<uint8_t*>(std::calloc(kMemorySize, 1))) {
  if (!memory_) throw std::bad_alloc();
  Reanchor();
}

void VideoAdapter::SetVideoMode(uint8_t mode) {
  mode_ = mode;
  next_blank_start_ = NextBlankStartAfter(emulated_nanos_);
}

uint32_t VideoAdapter::PhysicalIndex(uint16_t segment, uint16_t offset) const {
  const uint32_t physical = uint32_t{segment} * 16 + offset;
  // Segments below B000h are not video memory; folding keeps every access inside the array.
  return (physical - kMemoryBase) % kMemorySize;
}

uint8_t VideoAdapter::ReadByte(uint16_t segment, uint16_t offset) const {
  return memory_[PhysicalIndex(segment, offset)];
}

void VideoAdapter::WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  memory_[PhysicalIndex(segment, offset)] = value;
  written_ = true;
}

uint16_t VideoAdapter::ReadWord(uint16_t segment, uint16_t offset) const {
  return static_cast<uint16_t>(ReadByte(segment, offset) |
                               ReadByte(segment, static_cast<uint16_t>(offset + 1)) << 8);
}

void VideoAdapter::WriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
  WriteByte(segment, offset, static_cast<uint8_t>(value));
  WriteByte(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

const BeamTiming& VideoAdapter::Beam() const {
  return mode_ == kMonochromeTextMode ? kMonochromeBeam : kColourBeam;
}

int64_t VideoAdapter::FrameNanos() const {
  return Beam().line_nanos * Beam().lines_per_frame;
}

int64_t VideoAdapter::NextBlankStartAfter(int64_t time) const {
  const int64_t frame = FrameNanos();
  const int64_t blank_offset = Beam().line_nanos * Beam().first_blank_line;
  int64_t start = time - time % frame + blank_offset;
  if (start <= time) start += frame;
  return start;
}

uint8_t VideoAdapter::InPort(uint16_t port) {
  const bool monochrome_port = port == kMonochromeStatusPort;
  if (!monochrome_port && port != kColourStatusPort) return 0xFF;
  ++port_reads_;
  ++(monochrome_port ? monochrome_port_reads_ : colour_port_reads_);
  emulated_nanos_ += kPortReadNanos;
  if (emulated_nanos_ >= next_blank_start_) PaceAtBlankStart();

  // Each port follows the beam of its own adapter; only one of them is really installed.
  const BeamTiming& beam = monochrome_port ? kMonochromeBeam : kColourBeam;
  const int64_t in_frame = emulated_nanos_ % (beam.line_nanos * beam.lines_per_frame);
  const int64_t line = in_frame / beam.line_nanos;
  const int64_t in_line = in_frame % beam.line_nanos;
  uint8_t status = 0;
  if (in_line >= beam.line_nanos - beam.retrace_nanos) status |= 0x01;
  if (!monochrome_port && line >= beam.first_blank_line) status |= 0x09;
  return status;
}

// A picture goes out at a blank only where the pacing must wait: a short piece of drawing, such
// as a highlight moving, then reaches the display whole at the next key wait instead of half
// drawn at whichever blank fell inside it, while a long one (a window growing) is still shown
// frame by frame at the beam's pace.
void VideoAdapter::PaceAtBlankStart() {
  while (next_blank_start_ <= emulated_nanos_) next_blank_start_ += FrameNanos();
  const int64_t ahead = emulated_nanos_ - clock_.NowNanos();
  if (ahead <= FrameNanos()) return;
  PresentNow();
  clock_.SleepNanos(ahead - FrameNanos());
}

uint16_t VideoAdapter::VisibleSegment() const {
  return mode_ == kMonochromeTextMode ? kMonochromeSegment : kColourSegment;
}

static uint16_t CellOffset(int row, int column) {
  return static_cast<uint16_t>(((row - 1) * kScreenColumns + (column - 1)) * 2);
}

uint8_t VideoAdapter::CharAt(int row, int column) const {
  return ReadByte(VisibleSegment(), CellOffset(row, column));
}

uint8_t VideoAdapter::AttrAt(int row, int column) const {
  return ReadByte(VisibleSegment(), static_cast<uint16_t>(CellOffset(row, column) + 1));
}

void VideoAdapter::SetCell(int row, int column, uint8_t character, uint8_t attribute) {
  WriteWord(VisibleSegment(), CellOffset(row, column),
            static_cast<uint16_t>(character | attribute << 8));
}

void VideoAdapter::SetCursorPosition(int row, int column) {
  cursor_.row = static_cast<uint8_t>(row < 1 ? 0 : row > kScreenRows ? kScreenRows - 1 : row - 1);
  cursor_.column = static_cast<uint8_t>(column < 1                ? 0
                                        : column > kScreenColumns ? kScreenColumns - 1
                                                                  : column - 1);
}

void VideoAdapter::PresentNow() {
  if (!written_) return;
  const uint32_t page = (uint32_t{VisibleSegment()} * 16) - kMemoryBase;
  const ScreenFrame frame{std::span<const uint8_t, kPageBytes>(memory_.get() + page, kPageBytes),
                          cursor_, mode_, pending_beeps_};
  pending_beeps_ = 0;
  display_.Present(frame);
}

void VideoAdapter::Reanchor() {
  emulated_nanos_ = clock_.NowNanos();
  next_blank_start_ = NextBlankStartAfter(emulated_nanos_);
}

}  // namespace pc
