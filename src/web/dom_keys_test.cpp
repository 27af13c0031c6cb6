/*
 * Drives DomKeys against a scripted page and checks the key words and pointer events that come
 * out. Each test queues event names with Type, then pulls them through PollKeys or WaitForKeys
 * into a KeyboardBuffer, so a name passes through translation, the Esc-digit rule and the
 * type-ahead on its way. The clock and the keys are built on the same page, which also records
 * waits, beeps and the names it was told to keep. Delays between names are in nanoseconds and
 * decide both the Esc-digit cases and the beep counts.
 */
#include "web/dom_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pc/key_source.h"
#include "pc/keyboard.h"
#include "support/scripted_page.h"
#include "web/web_platform.h"

namespace web {
namespace {

using testing_support::ScriptedPage;

constexpr int64_t kSecond = 1'000'000'000;
constexpr uint16_t kEsc = pc::KeyWord(pc::kScanEscape, pc::kEscape);
constexpr uint16_t kDown = pc::KeyWord(pc::kScanDown, 0);
constexpr uint16_t kF1 = pc::KeyWord(pc::kScanF1, 0);
constexpr uint16_t kF2 = pc::KeyWord(pc::kScanF1 + 1, 0);
constexpr uint16_t kF10 = pc::KeyWord(pc::kScanF10, 0);

// The word a plain digit key gives: its scan code from the table together with its ASCII code,
// unlike the function keys above, whose character part is 0.
uint16_t Digit(char digit) {
  return pc::KeyWord(pc::kAsciiScanCodes[static_cast<uint8_t>(digit)], static_cast<uint8_t>(digit));
}

// Every key the program would read, waiting at the page whenever none has arrived, until the
// page has nothing more.
std::vector<uint16_t> Delivered(DomKeys& keys) {
  std::vector<uint16_t> delivered;
  pc::KeyboardBuffer buffer;
  try {
    // Only KeysRanOut ends this loop. Each round empties the buffer, so the next call can refill
    // it from the type-ahead before it has to wait at the page.
    for (;;) {
      keys.WaitForKeys(buffer);
      while (!buffer.Empty()) delivered.push_back(buffer.Pop().key);
    }
  } catch (const pc::KeysRanOut&) {
  }
  return delivered;
}

struct Typed {
  std::string_view name;
  int64_t after;  // since the key before
};

struct DigitCase {
  std::string_view test_name;
  std::vector<Typed> typed;
  std::vector<uint16_t> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DigitCase.
void PrintTo(const DigitCase& digit_case, std::ostream* out) {
  *out << digit_case.test_name;
}

class EscapeThenDigitTest : public ::testing::TestWithParam<DigitCase> {};

TEST_P(EscapeThenDigitTest, DigitRightAfterALoneEscIsAFunctionKey) {
  ScriptedPage page;
  PageClock clock(page);
  DomKeys keys(page, clock);
  for (const Typed& typed : GetParam().typed) page.Type(std::string(typed.name), typed.after);
  EXPECT_EQ(Delivered(keys), GetParam().expected);
}

// The window includes its last nanosecond: a 1 exactly one second after Esc is F1, one nanosecond
// later it is a plain 1. The Esc itself is delivered either way. ArrowDown closes the window,
// while Shift has no key word and is skipped before the rule sees it, so the 2 after it is still
// F2.
INSTANTIATE_TEST_SUITE_P(
    Keys, EscapeThenDigitTest,
    ::testing::Values(
        DigitCase{"EscTwo", {{"Escape", 0}, {"2", 0}}, {kEsc, kF2}},
        DigitCase{"EscZeroIsF10", {{"Escape", 0}, {"0", kSecond / 2}}, {kEsc, kF10}},
        DigitCase{"DigitAtTheWindowsEnd", {{"Escape", 0}, {"1", kSecond}}, {kEsc, kF1}},
        DigitCase{"DigitAfterTheWindow", {{"Escape", 0}, {"1", kSecond + 1}}, {kEsc, Digit('1')}},
        DigitCase{"AnotherKeyBetween",
                  {{"Escape", 0}, {"ArrowDown", 0}, {"2", 0}},
                  {kEsc, kDown, Digit('2')}},
        DigitCase{
            "FunctionKeyUsesTheEsc", {{"Escape", 0}, {"2", 0}, {"3", 0}}, {kEsc, kF2, Digit('3')}},
        DigitCase{
            "SecondEscOpensItAgain", {{"Escape", 0}, {"Escape", 0}, {"1", 0}}, {kEsc, kEsc, kF1}},
        DigitCase{
            "UnknownNameBetweenIsNoKey", {{"Escape", 0}, {"Shift", 0}, {"2", 0}}, {kEsc, kF2}},
        DigitCase{"DigitAlone", {{"2", 0}}, {Digit('2')}}),
    [](const auto& test) { return std::string(test.param.test_name); });

TEST(DomKeys, BurstArrivesInTheOrderTypedAndWaitsInTheTypeAheadWhileTheBufferIsFull) {
  ScriptedPage page;
  PageClock clock(page);
  DomKeys keys(page, clock);
  std::vector<uint16_t> typed;
  // Runs 1 to 9 and starts over, ending on 2 at i = 19. With the arrow that makes 21 keys, more
  // than the buffer takes in one poll.
  for (int i = 0; i < 20; ++i) {
    const char digit = static_cast<char>('1' + i % 9);
    page.Type(std::string(1, digit));
    typed.push_back(Digit(digit));
  }
  page.Type("ArrowDown");
  typed.push_back(kDown);

  pc::KeyboardBuffer buffer;
  keys.PollKeys(buffer);
  EXPECT_TRUE(buffer.Full());
  // The page is emptied even though the buffer is full; the remainder now sits in the type-ahead.
  EXPECT_FALSE(page.Queued());
  EXPECT_EQ(page.Waits(), 0);
  std::vector<uint16_t> delivered;
  while (!buffer.Empty()) delivered.push_back(buffer.Pop().key);
  for (const uint16_t key : Delivered(keys)) delivered.push_back(key);
  EXPECT_EQ(delivered, typed);
  EXPECT_EQ(page.Beeps(), 0);
}

// The terminal's rule: as many kept, and one beep for each overflow, however it arrives.
TEST(DomKeys, KeepsWhatTheTypeAheadHoldsAndBeepsOncePerOverflow) {
  struct Flood {
    const char* name;
    int64_t second_burst_after;
    int beeps;
  };
  for (const Flood flood :
       {Flood{"OneOverflowInPieces", kSecond / 2, 1}, Flood{"TwoOverflows", 2 * kSecond, 2}}) {
    ScriptedPage page;
    PageClock clock(page);
    DomKeys keys(page, clock);
    // Each burst is 44 keys more than the type-ahead holds, so each one overflows it.
    constexpr size_t kBurst = pc::TypeAhead::kCapacity + 44;
    for (size_t i = 0; i < kBurst; ++i) page.Type("ArrowDown");
    page.Type("1", flood.second_burst_after);
    for (size_t i = 1; i < kBurst; ++i) page.Type("2");
    const std::vector<uint16_t> delivered = Delivered(keys);
    // Has to stop the test on failure, because the index below would otherwise run past the end.
    ASSERT_EQ(delivered.size(), 2 * pc::TypeAhead::kCapacity) << flood.name;
    EXPECT_EQ(delivered.front(), kDown) << flood.name;
    // The second burst's first key survives, so an overflow drops the latest keys and not the
    // earliest.
    EXPECT_EQ(delivered[pc::TypeAhead::kCapacity], Digit('1')) << flood.name;
    EXPECT_EQ(page.Beeps(), flood.beeps) << flood.name;
  }
}

TEST(DomKeys, PointerEventsComeInTheOrderTheyHappenedBesideTheKeys) {
  ScriptedPage page;
  PageClock clock(page);
  DomKeys keys(page, clock);
  for (const char* name : {"ArrowDown", "pointer press 11 20", "pointer press 0 20",
                           "pointer wheel-down 25 80", "Enter"})
    page.Type(name);
  pc::KeyboardBuffer buffer;
  keys.PollKeys(buffer);
  std::vector<pc::InputEvent> taken;
  while (!buffer.Empty()) taken.push_back(buffer.Pop());
  // The press at 0 20 is missing here: it yields no pointer event, and as a key name it has no key
  // word either.
  const std::vector<pc::InputEvent> expected{
      pc::InputEvent::Key(kDown), pc::InputEvent::Pointer({pc::PointerAction::kPress, 11, 20}),
      pc::InputEvent::Pointer({pc::PointerAction::kWheelDown, 25, 80}),
      pc::InputEvent::Key(pc::KeyWord(pc::kScanEnter, pc::kEnter))};
  EXPECT_EQ(taken, expected);
}

TEST(DomKeys, TellsThePageEveryNamedKeyToKeep) {
  ScriptedPage page;
  PageClock clock(page);
  const DomKeys keys(page, clock);
  // The newline is part of each search because the list ends every name with one, so a longer name
  // that merely begins the same way does not match.
  for (const std::string_view name : {"ArrowUp\n", "PageDown\n", "Escape\n", "F10\n", "Clear\n"})
    EXPECT_NE(page.KeptNames().find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace web
