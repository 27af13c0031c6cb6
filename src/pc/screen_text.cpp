#include "pc/screen_text.h"

#include "pc/message_text.h"

namespace pc {

std::string ScreenText(std::span<const uint8_t, kPageBytes> cells) {
  std::string text;
  text.reserve(kScreenRows * (kScreenColumns * 3 + 1));
  for (size_t row = 0; row < kScreenRows; ++row) {
    for (size_t column = 0; column < kScreenColumns; ++column)
      AppendCp437AsUtf8(text, cells[(row * kScreenColumns + column) * 2]);
    text.push_back('\n');
  }
  return text;
}

}  // namespace pc
