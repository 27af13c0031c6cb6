// Decodes UTF-8 byte by byte so that output read in arbitrary pieces shows the same as whole.
#include "console/command_output.h"

#include "pc/code_page_437.h"

namespace console {
namespace {

constexpr char kUnshowable = '?';

// Bytes whose glyph the console cannot show, because writing them moves the cursor or beeps.
bool IsConsoleControl(int byte) {
  return byte == 7 || (byte >= 9 && byte <= 13) || (byte >= 28 && byte <= 31);
}

bool IsControl(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

bool IsContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

void ConsoleCommandOutput::Write(std::string_view bytes) {
  for (const char byte : bytes) Take(static_cast<uint8_t>(byte));
  // Shown as it arrives: the command may run a long time before it writes more.
  console_.Pc().video.PresentNow();
}

void ConsoleCommandOutput::Take(uint8_t byte) {
  if (continuation_bytes_left_ > 0) {
    if (IsContinuation(byte)) {
      pending_ = pending_ << 6 | (byte & 0x3F);
      if (--continuation_bytes_left_ == 0) Show(pending_);
      return;
    }
    // A sequence cut short: mark it, then read this byte afresh.
    continuation_bytes_left_ = 0;
    Show(0xFFFD);
  }
  StartSequence(byte);
}

void ConsoleCommandOutput::StartSequence(uint8_t byte) {
  if (byte < 0x80) {
    Show(byte);
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    pending_ = byte & 0x1F;
    continuation_bytes_left_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    pending_ = byte & 0x0F;
    continuation_bytes_left_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    pending_ = byte & 0x07;
    continuation_bytes_left_ = 3;
  } else {
    Show(0xFFFD);
  }
}

void ConsoleCommandOutput::Show(char32_t code_point) {
  switch (code_point) {
    case '\n':
      console_.LineBreak();
      return;
    case '\r':  // back to column 1
    case '\t':  // on to the next multiple of 8
    {
      const char control = static_cast<char>(code_point);
      console_.Write(std::string_view(&control, 1));
      return;
    }
    default:
      break;
  }
  if (IsControl(code_point)) return;
  const int byte = pc::UnicodeToCp437(code_point);
  const char shown = byte < 0 || IsConsoleControl(byte) ? kUnshowable : static_cast<char>(byte);
  console_.Write(std::string_view(&shown, 1));
}

}  // namespace console
