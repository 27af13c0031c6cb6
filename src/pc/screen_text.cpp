#include "pc/screen_text.h"

#include "pc/code_page_437.h"

namespace pc {

std::string ScreenText(std::span<const uint8_t, kPageBytes> cells) {
  std::string text;
  text.reserve(kScreenRows * (kScreenColumns * 3 + 1));
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column)
      AppendUtf8(text,
                 Cp437ToUnicode(cells[static_cast<size_t>((row * kScreenColumns + column) * 2)]));
    text.push_back('\n');
  }
  return text;
}

}  // namespace pc
