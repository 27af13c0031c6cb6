// Code page 437, the PC character set, to and from Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// The glyph a PC shows for a byte: 01h-1Fh as their symbols, 7Fh the house, 00h and FFh a space.
char32_t Cp437ToUnicode(uint8_t byte);
// The byte that shows a code point, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t code_point);
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace pc
