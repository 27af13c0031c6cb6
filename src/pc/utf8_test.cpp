/*
 * Runs DecodeUtf8 over a table of byte strings and checks the status and length of each result,
 * and the code point where a whole character was found.
 */
#include "pc/utf8.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace pc {
namespace {

struct Utf8Case {
  std::string_view name;
  std::string_view bytes;
  Utf8Status status;
  size_t length;
  char32_t code_point;
};

TEST(DecodeUtf8, TellsWholeCharactersBeginningsAndMalformedBytesApart) {
  // For malformed input the length counts the bytes before the one that broke the sequence. After
  // e0 the second byte must be at least a0, so e0 80 af stops at 80 with length 1; e2 94 z breaks
  // at the third byte with length 2.
  const std::vector<Utf8Case> cases = {
      {"ASCII", "a", Utf8Status::kCharacter, 1, 'a'},
      {"two bytes", "\xc3\xa9", Utf8Status::kCharacter, 2, 0xE9},
      {"three bytes", "\xe2\x94\x80", Utf8Status::kCharacter, 3, 0x2500},
      {"four bytes", "\xf0\x9f\x98\x80", Utf8Status::kCharacter, 4, 0x1F600},
      {"only the front is read", "\xc3\xa9z", Utf8Status::kCharacter, 2, 0xE9},
      {"a beginning", "\xe2\x94", Utf8Status::kIncomplete, 2, 0},
      {"a lone lead byte", "\xf0", Utf8Status::kIncomplete, 1, 0},
      {"a continuation byte alone", "\x80", Utf8Status::kMalformed, 1, 0},
      {"a lead byte that never leads", "\xc0\xaf", Utf8Status::kMalformed, 1, 0},
      {"overlong three bytes", "\xe0\x80\xaf", Utf8Status::kMalformed, 1, 0},
      {"a surrogate", "\xed\xa0\x80", Utf8Status::kMalformed, 1, 0},
      {"past U+10FFFF", "\xf4\x90\x80\x80", Utf8Status::kMalformed, 1, 0},
      {"cut short by a new character", "\xe2\x94z", Utf8Status::kMalformed, 2, 0},
  };
  for (const Utf8Case& c : cases) {
    const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
    const Utf8Step step = DecodeUtf8({data, c.bytes.size()});
    EXPECT_EQ(step.status, c.status) << c.name;
    EXPECT_EQ(step.length, c.length) << c.name;
    // The other statuses carry no character, so the 0 in their rows is not compared.
    if (c.status == Utf8Status::kCharacter) {
      EXPECT_EQ(step.code_point, c.code_point) << c.name;
    }
  }
}

}  // namespace
}  // namespace pc
