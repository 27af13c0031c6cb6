// The window in which a digit after a lone Esc is a function key, at its very edge: an Esc sent
// ahead of a digit (as terminals without function keys have it) counts up to and including the
// last nanosecond of the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "pc/key_source.h"
#include "terminal/key_decoder.h"

namespace terminal {
namespace {

// The key that the digit 1 becomes when it arrives `after` the lone Esc was delivered.
uint16_t DigitAfterLoneEscape(int64_t after) {
  KeyDecoder decoder;
  pc::TypeAhead queue;
  constexpr std::string_view kEscape = "\x1b";
  constexpr std::string_view kOne = "1";
  decoder.Feed({reinterpret_cast<const uint8_t*>(kEscape.data()), kEscape.size()}, 0, queue);
  // Delivered when its wait runs out, with nothing after it.
  decoder.Expire(kLoneEscapeWait, queue);
  EXPECT_EQ(queue.Pop().key, pc::KeyWord(1, 27));
  decoder.Feed({reinterpret_cast<const uint8_t*>(kOne.data()), kOne.size()},
               kLoneEscapeWait + after, queue);
  decoder.Expire(kLoneEscapeWait + after + kSequenceWait, queue);
  EXPECT_EQ(queue.Count(), 1u);
  return queue.Pop().key;
}

TEST(KeyDecoderTiming, ADigitOnTheLastInstantOfTheWindowIsAFunctionKey) {
  EXPECT_EQ(DigitAfterLoneEscape(pc::kFunctionDigitWindowNanos), pc::KeyWord(59, 0));  // F1
}

TEST(KeyDecoderTiming, ADigitJustAfterTheWindowIsTheDigit) {
  EXPECT_EQ(DigitAfterLoneEscape(pc::kFunctionDigitWindowNanos + 1), pc::KeyWord(2, '1'));
}

}  // namespace
}  // namespace terminal
