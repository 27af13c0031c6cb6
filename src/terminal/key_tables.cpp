/*
 * Turns the parsed pieces of a terminal's escape sequence, its numbers and final byte, into the
 * PC's 16-bit key words, with the scan code in the high byte and the character in the low one.
 * CsiKey, Ss3Key and LinuxConsoleFunctionKey each read one form of sequence and return nullopt for
 * what is no key they know. The first two leave the modifiers beside the key, and WithModifiers
 * folds such a pair into one word. Nothing here keeps state, so the results depend on the
 * arguments alone.
 */
#include "terminal/key_tables.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "pc/key_source.h"
#include "pc/keyboard.h"

namespace terminal {
namespace {

using pc::kScanAlt0;
using pc::kScanAlt1;
using pc::kScanAltEquals;
using pc::kScanAltF1;
using pc::kScanAltMinus;
using pc::kScanCtrlAt;
using pc::kScanCtrlEnd;
using pc::kScanCtrlF1;
using pc::kScanCtrlHome;
using pc::kScanCtrlLeft;
using pc::kScanCtrlPgDn;
using pc::kScanCtrlPgUp;
using pc::kScanCtrlRight;
using pc::kScanDel;
using pc::kScanDown;
using pc::kScanEnd;
using pc::kScanF1;
using pc::kScanF10;
using pc::kScanF11;
using pc::kScanF12;
using pc::kScanHome;
using pc::kScanIns;
using pc::kScanKeypad5;
using pc::kScanLeft;
using pc::kScanPgDn;
using pc::kScanPgUp;
using pc::kScanRight;
using pc::kScanShiftF1;
using pc::kScanTab;
using pc::kScanUp;

bool IsLetter(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Parameter 6 gives 5, which is Shift and Ctrl. Parameter 9 gives 8, a bit the mask drops, so the
// key counts as unmodified; 1 and below also mean no modifier.
int ModifierBits(int parameter) {
  return parameter > 1 ? (parameter - 1) & (kShift | kAlt | kCtrl) : 0;
}

// Finals shared by both introducers: cursor keys, keypad 5, F1-F4.
std::optional<uint16_t> CursorOrFunctionKey(uint8_t final) {
  // P to S rely on the scan codes of F1 to F4 being consecutive: R is 2 past P, hence F3.
  switch (final) {
    case 'A':
      return ExtendedKey(kScanUp);
    case 'B':
      return ExtendedKey(kScanDown);
    case 'C':
      return ExtendedKey(kScanRight);
    case 'D':
      return ExtendedKey(kScanLeft);
    case 'H':
      return ExtendedKey(kScanHome);
    case 'F':
      return ExtendedKey(kScanEnd);
    case 'E':
    case 'G':
      return ExtendedKey(kScanKeypad5);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return ExtendedKey(static_cast<uint8_t>(kScanF1 + final - 'P'));
    default:
      return std::nullopt;
  }
}

// The keys sent as Esc [ number ~ by VT220-style terminals, and with ^ $ @ by rxvt.
std::optional<ModifiedKey> NumberedKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return ModifiedKey{ExtendedKey(kScanHome)};
    case 2:
      return ModifiedKey{ExtendedKey(kScanIns)};
    case 3:
      return ModifiedKey{ExtendedKey(kScanDel)};
    case 4:
    case 8:
      return ModifiedKey{ExtendedKey(kScanEnd)};
    case 5:
      return ModifiedKey{ExtendedKey(kScanPgUp)};
    case 6:
      return ModifiedKey{ExtendedKey(kScanPgDn)};
    case 23:
      return ModifiedKey{ExtendedKey(kScanF11)};
    case 24:
      return ModifiedKey{ExtendedKey(kScanF12)};
    default:
      break;
  }
  // The numbering skips 16, so F1 to F5 and F6 to F10 need a range each: 15 is F5 and 17 is F6.
  if (number >= 11 && number <= 15)
    return ModifiedKey{ExtendedKey(static_cast<uint8_t>(kScanF1 + number - 11))};
  if (number >= 17 && number <= 21)
    return ModifiedKey{ExtendedKey(static_cast<uint8_t>(kScanF1 + 5 + number - 17))};
  // The Linux console and rxvt send Shift+F3 to Shift+F10 as F13 to F20.
  static constexpr std::array<int, 8> kShiftedFunctionNumbers = {25, 26, 28, 29, 31, 32, 33, 34};
  // The table has gaps too, so the position in it counts, not the number: 28 is at index 2, which
  // gives F1 + 2 + 2, Shift+F5.
  const auto* found =
      std::find(kShiftedFunctionNumbers.begin(), kShiftedFunctionNumbers.end(), number);
  if (found != kShiftedFunctionNumbers.end()) {
    return ModifiedKey{
        ExtendedKey(static_cast<uint8_t>(kScanF1 + 2 + (found - kShiftedFunctionNumbers.begin()))),
        kShift};
  }
  return std::nullopt;
}

}  // namespace

uint16_t ExtendedKey(uint8_t scan_code) {
  return pc::KeyWord(scan_code, 0);
}

uint16_t OrdinaryKey(uint8_t byte) {
  // Character 0 marks an extended key, so a zero byte needs a scan code of its own to be told
  // apart.
  if (byte == 0) return ExtendedKey(kScanCtrlAt);
  if (byte == 0x7F) byte = 8;  // Backspace as most terminals send it
  // The mask keeps the table index within 0 to 127, while the word keeps the whole byte as its
  // character.
  return pc::KeyWord(pc::kAsciiScanCodes[byte & 0x7F], byte);
}

// Like the BIOS, Alt wins over Ctrl and Ctrl over Shift.
uint16_t WithModifiers(uint16_t key, int modifiers) {
  const auto character = static_cast<uint8_t>(key & 0xFF);
  const auto scan = static_cast<uint8_t>(key >> 8);
  // F11 and F12 lie outside this run of codes and come back unmodified.
  if (character == 0 && scan >= kScanF1 && scan <= kScanF10) {
    const int index = scan - kScanF1;
    // The order of these tests sets the precedence: F3 with Shift and Ctrl has index 2 and becomes
    // Ctrl+F3.
    if (modifiers & kAlt) return ExtendedKey(static_cast<uint8_t>(kScanAltF1 + index));
    if (modifiers & kCtrl) return ExtendedKey(static_cast<uint8_t>(kScanCtrlF1 + index));
    if (modifiers & kShift) return ExtendedKey(static_cast<uint8_t>(kScanShiftF1 + index));
    return key;
  }
  // With Alt held as well, Alt wins, and as these keys have no Alt code here they stay as they
  // are. Up, Down, Ins and Del have no Ctrl code here either.
  if (character == 0 && (modifiers & kCtrl) && !(modifiers & kAlt)) {
    switch (scan) {
      case kScanLeft:
        return ExtendedKey(kScanCtrlLeft);
      case kScanRight:
        return ExtendedKey(kScanCtrlRight);
      case kScanEnd:
        return ExtendedKey(kScanCtrlEnd);
      case kScanPgDn:
        return ExtendedKey(kScanCtrlPgDn);
      case kScanHome:
        return ExtendedKey(kScanCtrlHome);
      case kScanPgUp:
        return ExtendedKey(kScanCtrlPgUp);
      default:
        return key;
    }
  }
  if (character != 0 && (modifiers & kAlt)) {
    // Alt+letter is the letter's scan code with character 0, so nothing takes it for typed text.
    if (IsLetter(character)) return ExtendedKey(scan);
    if (character >= '1' && character <= '9')
      return ExtendedKey(static_cast<uint8_t>(kScanAlt1 + character - '1'));
    // 0 stands before 1 in ASCII, so the range above cannot cover it.
    if (character == '0') return ExtendedKey(kScanAlt0);
    if (character == '-') return ExtendedKey(kScanAltMinus);
    if (character == '=') return ExtendedKey(kScanAltEquals);
  }
  return key;
}

// The finals are tried from the most specific to the numbered keys, whose meaning needs a number.
// In "1;5" with final A the second number gives Ctrl, and the key is Up.
std::optional<ModifiedKey> CsiKey(const KeyParameters& parameters, uint8_t final) {
  if (parameters.private_marker) return std::nullopt;
  const int modifiers = ModifierBits(parameters.second);
  if (const auto key = CursorOrFunctionKey(final)) return ModifiedKey{*key, modifiers};
  if (final == 'Z') return ModifiedKey{ExtendedKey(kScanTab)};  // Shift+Tab
  // With a number present, a to d fall through to the switch below and give no key.
  if (final >= 'a' && final <= 'd' && parameters.count == 0) {
    // rxvt's Shift+cursor keys.
    if (const auto key = CursorOrFunctionKey(static_cast<uint8_t>(final - 'a' + 'A')))
      return ModifiedKey{*key, kShift};
  }
  int final_modifiers = 0;
  switch (final) {
    case '~':
      final_modifiers = modifiers;
      break;
    case '^':
      final_modifiers = kCtrl;
      break;
    case '$':
      final_modifiers = kShift;
      break;
    case '@':
      final_modifiers = kCtrl | kShift;
      break;
    default:
      return std::nullopt;
  }
  // A missing number reads as 1, so without this test a bare Esc [ ~ would pass for Home.
  if (parameters.count == 0) return std::nullopt;
  auto key = NumberedKey(parameters.first);
  // Added rather than assigned, because NumberedKey may have set Shift already: 25 with ^ is F3
  // with both Shift and Ctrl.
  if (key) key->modifiers |= final_modifiers;
  return key;
}

std::optional<ModifiedKey> Ss3Key(const KeyParameters& parameters, uint8_t final) {
  if (parameters.private_marker) return std::nullopt;
  // Some terminals put the modifier alone after Esc O, others after "1;".
  const int modifiers = ModifierBits(parameters.count >= 2 ? parameters.second : parameters.first);
  if (const auto key = CursorOrFunctionKey(final)) return ModifiedKey{*key, modifiers};
  // Here the letter itself says Ctrl, and modifiers from the numbers are not used.
  if (final >= 'a' && final <= 'd') {
    // rxvt's Ctrl+cursor keys.
    if (const auto key = CursorOrFunctionKey(static_cast<uint8_t>(final - 'a' + 'A')))
      return ModifiedKey{*key, kCtrl};
  }
  // The keypad in application mode, which this program never asks for but a multiplexer might.
  if (final >= 'p' && final <= 'y')
    return ModifiedKey{OrdinaryKey(static_cast<uint8_t>('0' + final - 'p'))};
  // The two strings pair up by position, k with + and X with =, so they must stay equally long and
  // in step.
  static constexpr std::string_view kKeypadFinals = "MjklmnoX";
  static constexpr std::string_view kKeypadCharacters = "\r*+,-./=";
  const size_t at = kKeypadFinals.find(static_cast<char>(final));
  if (at != std::string_view::npos)
    return ModifiedKey{OrdinaryKey(static_cast<uint8_t>(kKeypadCharacters[at]))};
  return std::nullopt;
}

// After a single Esc [ the same letters mean cursor keys, so this form must not go through CsiKey.
// C is F3 here, but Right there.
std::optional<uint16_t> LinuxConsoleFunctionKey(uint8_t final) {
  if (final >= 'A' && final <= 'E') return ExtendedKey(static_cast<uint8_t>(kScanF1 + final - 'A'));
  return std::nullopt;
}

}  // namespace terminal
