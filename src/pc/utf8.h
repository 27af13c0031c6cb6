// The one UTF-8 decoder of the program, for text that arrives in pieces (keys, command output):
// it looks at the front of what has arrived and says whether a whole character is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pc {

enum class Utf8Status {
  kCharacter,   // a well-formed character of `length` bytes
  kIncomplete,  // a well-formed beginning; more bytes are needed
  kMalformed,   // `length` bytes (at least one) that can begin no character
};

struct Utf8Step {
  Utf8Status status;
  size_t length;
  char32_t code_point;
};

// Decodes the character at the front of `bytes`, which must not be empty. Overlong forms,
// surrogates and code points past U+10FFFF are malformed, as the Unicode standard has it; a
// malformed sequence is as long as its longest well-formed beginning, so decoding goes on at the
// byte that broke it.
Utf8Step DecodeUtf8(std::span<const uint8_t> bytes);

}  // namespace pc
