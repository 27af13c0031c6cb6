/*
 * Checks KeyWordForName and NamedKeys against key words put together from scan codes and
 * characters. A table of names and expected words runs through one parameterized test, each row
 * reported under its own test name. Two plain tests then take the function keys as an unbroken run
 * and the list that the page is given. An expected word of 0 means that the name must give no key.
 */
#include "web/key_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pc/key_source.h"
#include "pc/keyboard.h"

namespace web {
namespace {

// The views point at string literals, which live as long as the program, so the rows stay valid
// while GoogleTest holds them.
struct NamedCase {
  std::string_view test_name;
  std::string_view key_name;
  uint16_t key;
};

// GoogleTest finds this overload by the parameter's type and uses it to describe a row, which then
// shows as its test name and not as raw bytes.
void PrintTo(const NamedCase& named, std::ostream* out) {
  *out << named.test_name;
}

class KeyNamesTest : public ::testing::TestWithParam<NamedCase> {};

TEST_P(KeyNamesTest, NameGivesThePcKeyboardsKeyWord) {
  EXPECT_EQ(KeyWordForName(GetParam().key_name), GetParam().key);
}

// A key that types no character has 0 for its character, so the scan code alone tells it apart.
constexpr uint16_t Extended(uint8_t scan) {
  return pc::KeyWord(scan, 0);
}

// Characters beyond ASCII are written as UTF-8 bytes: C3 BC is u with an umlaut, expected as byte
// 81h with scan code 0, and E2 82 AC is the euro sign. A lone C3 starts a two-byte sequence that
// never ends.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNamesTest,
    ::testing::Values(NamedCase{"Up", "ArrowUp", Extended(pc::kScanUp)},
                      NamedCase{"Down", "ArrowDown", Extended(pc::kScanDown)},
                      NamedCase{"Left", "ArrowLeft", Extended(pc::kScanLeft)},
                      NamedCase{"Right", "ArrowRight", Extended(pc::kScanRight)},
                      NamedCase{"PgUp", "PageUp", Extended(pc::kScanPgUp)},
                      NamedCase{"PgDn", "PageDown", Extended(pc::kScanPgDn)},
                      NamedCase{"Home", "Home", Extended(pc::kScanHome)},
                      NamedCase{"End", "End", Extended(pc::kScanEnd)},
                      NamedCase{"Keypad5", "Clear", Extended(pc::kScanKeypad5)},
                      NamedCase{"F1", "F1", Extended(pc::kScanF1)},
                      NamedCase{"F10", "F10", Extended(pc::kScanF10)},
                      NamedCase{"Insert", "Insert", Extended(0x52)},
                      NamedCase{"Delete", "Delete", Extended(0x53)},
                      NamedCase{"Backspace", "Backspace", pc::KeyWord(0x0E, 8)},
                      NamedCase{"Enter", "Enter", pc::KeyWord(pc::kScanEnter, pc::kEnter)},
                      NamedCase{"Escape", "Escape", pc::KeyWord(pc::kScanEscape, pc::kEscape)},
                      NamedCase{"LetterA", "a", pc::KeyWord(30, 'a')},
                      NamedCase{"CapitalQ", "Q", pc::KeyWord(16, 'Q')},
                      NamedCase{"Digit0", "0", pc::KeyWord(11, '0')},
                      NamedCase{"Plus", "+", pc::KeyWord(13, '+')},
                      NamedCase{"Minus", "-", pc::KeyWord(12, '-')},
                      NamedCase{"Space", " ", pc::KeyWord(pc::kScanSpace, ' ')},
                      NamedCase{"UmlautInCodePage437", "\xC3\xBC", pc::KeyWord(0, 0x81)},
                      // What the PC keyboard has no key for gives nothing.
                      NamedCase{"CharacterOutsideCodePage437", "\xE2\x82\xAC", 0},
                      NamedCase{"F11", "F11", 0}, NamedCase{"Tab", "Tab", 0},
                      NamedCase{"Shift", "Shift", 0}, NamedCase{"Empty", "", 0},
                      NamedCase{"TwoCharacters", "ab", 0}, NamedCase{"BrokenUtf8", "\xC3", 0},
                      NamedCase{"ControlCharacter", "\x01", 0}),
    [](const ::testing::TestParamInfo<NamedCase>& test) {
      // GoogleTest takes only letters, digits and underscores here, each name once, so "+" needs a
      // word such as Plus.
      return std::string(test.param.test_name);
    });

// The PC's function keys have the scan codes 3B to 44, one after another.
TEST(KeyNamesTest, FunctionKeysAreTheTenInOrder) {
  // F1 gives 3A + 1 = 3B and F10 gives 3A + 10 = 44, both hexadecimal.
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(KeyWordForName("F" + std::to_string(n)), Extended(static_cast<uint8_t>(0x3A + n)))
        << "F" << n;
}

TEST(KeyNamesTest, EveryNamedKeyIsListedForThePageToKeep) {
  const std::string names = NamedKeys();
  // The line end is part of the search, so F10 has to close its line.
  for (const std::string_view name : {"ArrowUp", "PageDown", "F10", "Enter", "Escape", "Clear"})
    EXPECT_NE(names.find(std::string(name) + "\n"), std::string::npos) << name;
  EXPECT_EQ(names.find("F11"), std::string::npos);
}

}  // namespace
}  // namespace web
