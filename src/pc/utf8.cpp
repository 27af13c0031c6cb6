#include "pc/utf8.h"

namespace pc {
namespace {

struct LeadByte {
  size_t length;     // of the whole sequence; 0 for a byte that cannot begin one
  uint8_t low;       // the range the second byte must fall in, which rules out overlong
  uint8_t high;      // forms, surrogates and code points past U+10FFFF
  uint8_t payload;   // the bits of the lead byte that belong to the code point
};

LeadByte Classify(uint8_t lead) {
  if (lead < 0xC2) return {0, 0, 0, 0};
  if (lead < 0xE0) return {2, 0x80, 0xBF, 0x1F};
  if (lead == 0xE0) return {3, 0xA0, 0xBF, 0x0F};
  if (lead == 0xED) return {3, 0x80, 0x9F, 0x0F};
  if (lead < 0xF0) return {3, 0x80, 0xBF, 0x0F};
  if (lead == 0xF0) return {4, 0x90, 0xBF, 0x07};
  if (lead < 0xF4) return {4, 0x80, 0xBF, 0x07};
  if (lead == 0xF4) return {4, 0x80, 0x8F, 0x07};
  return {0, 0, 0, 0};
}

}  // namespace

Utf8Step DecodeUtf8(std::span<const uint8_t> bytes) {
  const uint8_t lead = bytes[0];
  if (lead < 0x80) return {Utf8Status::kCharacter, 1, lead};
  const LeadByte kind = Classify(lead);
  if (kind.length == 0) return {Utf8Status::kMalformed, 1, 0};
  char32_t code_point = lead & kind.payload;
  for (size_t at = 1; at < kind.length; ++at) {
    if (at == bytes.size()) return {Utf8Status::kIncomplete, at, 0};
    const uint8_t byte = bytes[at];
    const uint8_t low = at == 1 ? kind.low : 0x80;
    const uint8_t high = at == 1 ? kind.high : 0xBF;
    if (byte < low || byte > high) return {Utf8Status::kMalformed, at, 0};
    code_point = code_point << 6 | (byte & 0x3F);
  }
  return {Utf8Status::kCharacter, kind.length, code_point};
}

}  // namespace pc
