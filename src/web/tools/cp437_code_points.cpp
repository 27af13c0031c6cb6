// Prints the code point each code page 437 byte shows, one hexadecimal number a line from byte
// 00h to FFh, so the glyph bitmap is drawn from the program's own table.
#include <cstdio>

#include "pc/code_page_437.h"

int main() {
  for (int byte = 0; byte < 256; ++byte)
    std::printf("%X\n", static_cast<unsigned>(pc::Cp437ToUnicode(static_cast<uint8_t>(byte))));
  return 0;
}
