// The six video primitives address the adapter the BIOS reports at each call and touch every cell
// only at the start of a retrace, with interrupts masked for a whole row (or text) at a time.
#include <cstddef>

#include "pc/run_time_error.h"
#include "window/window.h"

namespace window {
namespace {

constexpr uint16_t kRowStepBytes = 160;
constexpr uint8_t kRetraceBit = 0x01;

// Where the current mode's text page lives and which status port follows its beam.
struct Adapter {
  uint16_t segment;
  uint16_t status_port;
  uint8_t columns;
};

Adapter SelectAdapter(const pc::VideoAdapter& video) {
  const pc::VideoModeInfo info = video.BiosVideoMode();
  if (info.mode == pc::kMonochromeTextMode) {
    return {pc::kMonochromeSegment, pc::kMonochromeStatusPort, info.columns};
  }
  return {pc::kColourSegment, pc::kColourStatusPort, info.columns};
}

// Unsigned 16-bit arithmetic, as the hardware does it: any position wraps within the segment.
uint16_t CellOffset(const Adapter& adapter, int row, int column) {
  const auto cell = static_cast<uint32_t>((row - 1) * adapter.columns + (column - 1));
  return static_cast<uint16_t>(cell * 2);
}

// Waiting for the end of a retrace first means the access lands at the very start of the next.
void WaitForRetraceStart(pc::VideoAdapter& video, const Adapter& adapter) {
  while (video.InPort(adapter.status_port) & kRetraceBit) {
  }
  while (!(video.InPort(adapter.status_port) & kRetraceBit)) {
  }
}

uint8_t LowByte(int16_t value) {
  return static_cast<uint8_t>(value);
}

uint16_t Cell(uint8_t character, uint8_t attribute) {
  return static_cast<uint16_t>(character | attribute << 8);
}

// Visits every cell of a rectangle row by row, masking interrupts around each row. Rows after the
// first start a fixed 160 bytes below the one above.
template <typename VisitCell>
void ForEachCell(pc::VideoAdapter& video, const Adapter& adapter, int16_t row, int16_t column,
                 int16_t rows, int16_t columns, VisitCell visit) {
  uint16_t row_start = CellOffset(adapter, row, column);
  for (int16_t r = 0; r < rows; ++r) {
    video.DisableInterrupts();
    uint16_t offset = row_start;
    for (int16_t c = 0; c < columns; ++c) {
      WaitForRetraceStart(video, adapter);
      visit(offset);
      offset = static_cast<uint16_t>(offset + 2);
    }
    video.EnableInterrupts();
    row_start = static_cast<uint16_t>(row_start + kRowStepBytes);
  }
}

// The buffer position must leave room for the whole rectangle, or the copy would run past it;
// running past it is an array overrun, reported as one.
void CheckBufferHolds(int16_t rows, int16_t columns, size_t buffer_cells) {
  if (rows <= 0 || columns <= 0) return;
  const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(columns);
  if (count > buffer_cells) throw pc::RunTimeError(pc::kSubscriptOutOfRange);
}

}  // namespace

int16_t ColorAttr(int16_t foreground, int16_t background) {
  int16_t result = static_cast<int16_t>(16 * background + foreground);
  if (foreground > 15) result = static_cast<int16_t>(result + 112);
  return result;
}

void QPRINT(pc::VideoAdapter& video, int16_t row, int16_t column, std::string_view text,
            int16_t attr) {
  if (text.empty()) return;
  const Adapter adapter = SelectAdapter(video);
  const uint8_t attribute = LowByte(attr);
  uint16_t offset = CellOffset(adapter, row, column);
  video.DisableInterrupts();
  for (const char character : text) {
    WaitForRetraceStart(video, adapter);
    video.WriteWord(adapter.segment, offset, Cell(static_cast<uint8_t>(character), attribute));
    offset = static_cast<uint16_t>(offset + 2);
  }
  video.EnableInterrupts();
}

void QPRINTC(pc::VideoAdapter& video, int16_t row, int16_t left, int16_t right,
             std::string_view text, int16_t attr) {
  if (text.empty()) return;
  // Only the columns' low bytes take part, and their sum is a byte too.
  const int middle = static_cast<uint8_t>(LowByte(left) + LowByte(right)) / 2;
  const int half_length = static_cast<int>(text.size() / 2);
  QPRINT(video, row, static_cast<int16_t>(middle - half_length), text, attr);
}

void QFILL(pc::VideoAdapter& video, int16_t row, int16_t column, int16_t rows, int16_t columns,
           int16_t character, int16_t attr) {
  const Adapter adapter = SelectAdapter(video);
  const uint16_t cell = Cell(LowByte(character), LowByte(attr));
  ForEachCell(video, adapter, row, column, rows, columns,
              [&](uint16_t offset) { video.WriteWord(adapter.segment, offset, cell); });
}

void QATTR(pc::VideoAdapter& video, int16_t row, int16_t column, int16_t rows, int16_t columns,
           int16_t attr) {
  const Adapter adapter = SelectAdapter(video);
  const uint8_t attribute = LowByte(attr);
  ForEachCell(video, adapter, row, column, rows, columns, [&](uint16_t offset) {
    video.WriteByte(adapter.segment, static_cast<uint16_t>(offset + 1), attribute);
  });
}

void QSAVE(pc::VideoAdapter& video, int16_t row, int16_t column, int16_t rows, int16_t columns,
           std::span<uint16_t> buffer) {
  CheckBufferHolds(rows, columns, buffer.size());
  const Adapter adapter = SelectAdapter(video);
  size_t next = 0;
  ForEachCell(video, adapter, row, column, rows, columns,
              [&](uint16_t offset) { buffer[next++] = video.ReadWord(adapter.segment, offset); });
}

void QREST(pc::VideoAdapter& video, int16_t row, int16_t column, int16_t rows, int16_t columns,
           std::span<const uint16_t> buffer) {
  CheckBufferHolds(rows, columns, buffer.size());
  const Adapter adapter = SelectAdapter(video);
  size_t next = 0;
  ForEachCell(video, adapter, row, column, rows, columns,
              [&](uint16_t offset) { video.WriteWord(adapter.segment, offset, buffer[next++]); });
}

}  // namespace window
