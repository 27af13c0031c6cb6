/*
 * Translates a byte of the PC's character set into a plain ASCII character and, where there is
 * one, a line drawing character. The table for all 256 bytes is built at compile time from the
 * printable ASCII range and a list of overrides, so a lookup is a single array access.
 */
#include "pc/ascii_glyphs.h"

#include <array>
#include <string_view>

namespace pc {
namespace {

// One byte whose glyph is not simply itself. A line_drawing of 0 means that the byte has only its
// ASCII form.
struct Override {
  uint8_t byte;
  char ascii;
  char line_drawing;
};

// Single and double frame lines both become the terminal's one kind of line.
constexpr Override kOverrides[] = {
    {0x01, 'o', 0},   {0x02, 'O', 0},   {0x03, '*', 0},   {0x04, '*', '`'}, {0x05, '*', 0},
    {0x06, '*', 0},   {0x07, '*', '~'}, {0x08, '*', 0},   {0x09, 'o', 0},   {0x0A, 'o', 0},
    {0x0B, '*', 0},   {0x0C, '*', 0},   {0x0D, '*', 0},   {0x0E, '*', 0},   {0x0F, '*', 0},
    {0x10, '>', '+'}, {0x11, '<', ','}, {0x12, '|', 0},   {0x13, '!', 0},   {0x14, 'P', 0},
    {0x15, 'S', 0},   {0x16, '-', 0},   {0x17, '|', 0},   {0x18, '^', '-'}, {0x19, 'v', '.'},
    {0x1A, '>', '+'}, {0x1B, '<', ','}, {0x1C, 'L', 0},   {0x1D, '-', 0},   {0x1E, '^', '-'},
    {0x1F, 'v', '.'}, {0x7F, '^', 0},   {0x80, 'C', 0},   {0x81, 'u', 0},   {0x82, 'e', 0},
    {0x83, 'a', 0},   {0x84, 'a', 0},   {0x85, 'a', 0},   {0x86, 'a', 0},   {0x87, 'c', 0},
    {0x88, 'e', 0},   {0x89, 'e', 0},   {0x8A, 'e', 0},   {0x8B, 'i', 0},   {0x8C, 'i', 0},
    {0x8D, 'i', 0},   {0x8E, 'A', 0},   {0x8F, 'A', 0},   {0x90, 'E', 0},   {0x91, 'a', 0},
    {0x92, 'A', 0},   {0x93, 'o', 0},   {0x94, 'o', 0},   {0x95, 'o', 0},   {0x96, 'u', 0},
    {0x97, 'u', 0},   {0x98, 'y', 0},   {0x99, 'O', 0},   {0x9A, 'U', 0},   {0x9B, 'c', 0},
    {0x9C, 'L', '}'}, {0x9D, 'Y', 0},   {0x9E, 'P', 0},   {0x9F, 'f', 0},   {0xA0, 'a', 0},
    {0xA1, 'i', 0},   {0xA2, 'o', 0},   {0xA3, 'u', 0},   {0xA4, 'n', 0},   {0xA5, 'N', 0},
    {0xA6, 'a', 0},   {0xA7, 'o', 0},   {0xA8, '?', 0},   {0xA9, '-', 0},   {0xAA, '-', 0},
    {0xAB, '%', 0},   {0xAC, '%', 0},   {0xAD, '!', 0},   {0xAE, '<', 0},   {0xAF, '>', 0},
    {0xB0, '#', 'a'}, {0xB1, '#', 'a'}, {0xB2, '#', 'a'}, {0xB3, '|', 'x'}, {0xB4, '+', 'u'},
    {0xB5, '+', 'u'}, {0xB6, '+', 'u'}, {0xB7, '+', 'k'}, {0xB8, '+', 'k'}, {0xB9, '+', 'u'},
    {0xBA, '|', 'x'}, {0xBB, '+', 'k'}, {0xBC, '+', 'j'}, {0xBD, '+', 'j'}, {0xBE, '+', 'j'},
    {0xBF, '+', 'k'}, {0xC0, '+', 'm'}, {0xC1, '+', 'v'}, {0xC2, '+', 'w'}, {0xC3, '+', 't'},
    {0xC4, '-', 'q'}, {0xC5, '+', 'n'}, {0xC6, '+', 't'}, {0xC7, '+', 't'}, {0xC8, '+', 'm'},
    {0xC9, '+', 'l'}, {0xCA, '+', 'v'}, {0xCB, '+', 'w'}, {0xCC, '+', 't'}, {0xCD, '-', 'q'},
    {0xCE, '+', 'n'}, {0xCF, '+', 'v'}, {0xD0, '+', 'v'}, {0xD1, '+', 'w'}, {0xD2, '+', 'w'},
    {0xD3, '+', 'm'}, {0xD4, '+', 'm'}, {0xD5, '+', 'l'}, {0xD6, '+', 'l'}, {0xD7, '+', 'n'},
    {0xD8, '+', 'n'}, {0xD9, '+', 'j'}, {0xDA, '+', 'l'}, {0xDB, '#', '0'}, {0xDC, '#', '0'},
    {0xDD, '#', '0'}, {0xDE, '#', '0'}, {0xDF, '#', '0'}, {0xE0, 'a', 0},   {0xE1, 'B', 0},
    {0xE2, 'G', 0},   {0xE3, 'n', '{'}, {0xE4, 'S', 0},   {0xE5, 's', 0},   {0xE6, 'u', 0},
    {0xE7, 't', 0},   {0xE8, 'F', 0},   {0xE9, 'O', 0},   {0xEA, 'O', 0},   {0xEB, 'd', 0},
    {0xEC, '8', 0},   {0xED, 'f', 0},   {0xEE, 'e', 0},   {0xEF, 'n', 0},   {0xF0, '=', 0},
    {0xF1, '+', 'g'}, {0xF2, '>', 'z'}, {0xF3, '<', 'y'}, {0xF4, '(', 0},   {0xF5, ')', 0},
    {0xF6, '/', 0},   {0xF7, '~', 0},   {0xF8, 'o', 'f'}, {0xF9, '.', '~'}, {0xFA, '.', '~'},
    {0xFB, 'v', 0},   {0xFC, 'n', 0},   {0xFD, '2', 0},   {0xFE, '#', '0'},
};

// Fills the printable range first and then applies the overrides, so an override would win over
// the range, and the later of two entries for one byte over the earlier. Bytes 0x00 and 0xFF are
// in neither and keep the value-initialised glyph.
constexpr std::array<AsciiGlyph, 256> MakeTable() {
  std::array<AsciiGlyph, 256> table{};
  // The loop ends at 0x7E, because 0x7F has an override. These bytes stand for themselves: 0x41
  // gives 'A', and their line_drawing is left as initialised.
  for (int byte = 0x20; byte < 0x7F; ++byte) table[byte].ascii = static_cast<char>(byte);
  // Replaces both fields of the entry at once: 0xC4 becomes '-' with 'q', while 0x80 becomes 'C'
  // with 0.
  for (const Override& entry : kOverrides) table[entry.byte] = {entry.ascii, entry.line_drawing};
  return table;
}

// Being constexpr, the table is ready before any code runs, and an index outside it while it is
// built would stop the compilation.
constexpr std::array<AsciiGlyph, 256> kTable = MakeTable();

}  // namespace

// Needs no range check: a uint8_t is at most 255, and the table has 256 entries.
AsciiGlyph AsciiFallback(uint8_t byte) {
  return kTable[byte];
}

}  // namespace pc
