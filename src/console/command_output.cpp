// Decodes UTF-8 byte by byte so that output read in arbitrary pieces shows the same as whole.
#include "console/command_output.h"

#include <algorithm>
#include <cstddef>

#include "pc/code_page_437.h"
#include "pc/utf8.h"

namespace console {
namespace {

constexpr char kUnshowable = '?';
constexpr char32_t kReplacement = 0xFFFD;

// Bytes whose glyph the console cannot show, because writing them moves the cursor or beeps.
bool IsConsoleControl(int byte) {
  return byte == 7 || (byte >= 9 && byte <= 13) || (byte >= 28 && byte <= 31);
}

bool IsControl(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

}  // namespace

void ConsoleCommandOutput::Write(std::string_view bytes) {
  for (const char byte : bytes) Take(static_cast<uint8_t>(byte));
  // Shown as it arrives: the command may run a long time before it writes more.
  console_.Pc().video.PresentNow();
}

void ConsoleCommandOutput::Take(uint8_t byte) {
  pending_[pending_length_++] = byte;
  while (pending_length_ > 0) {
    const pc::Utf8Step step = pc::DecodeUtf8({pending_.data(), pending_length_});
    if (step.status == pc::Utf8Status::kIncomplete) return;
    // A malformed sequence is marked once, and decoding goes on at the byte that broke it.
    Show(step.status == pc::Utf8Status::kCharacter ? step.code_point : kReplacement);
    std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(step.length),
              pending_.begin() + static_cast<std::ptrdiff_t>(pending_length_), pending_.begin());
    pending_length_ -= step.length;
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
