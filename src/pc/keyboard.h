// The BIOS keyboard service: test for a waiting key and read one, with the pointer's events in
// the same queue. When nothing is waiting the current frame is shown first, then the wait blocks in
// the key source, so a program that polls the keyboard in a loop costs no CPU and no latency.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/key_source.h"
#include "pc/video_adapter.h"

namespace pc {

// The scan codes of the PC keyboard, written once for the whole program: the keys the program
// tests and the ones the terminal's keys are translated to.
inline constexpr uint8_t kScanEscape = 1;
inline constexpr uint8_t kScanBackspace = 14;
inline constexpr uint8_t kScanTab = 15;
inline constexpr uint8_t kScanEnter = 28;
inline constexpr uint8_t kScanSpace = 57;
inline constexpr uint8_t kScanF1 = 59;
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPgUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanKeypad5 = 76;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPgDn = 81;
inline constexpr uint8_t kScanIns = 82;
inline constexpr uint8_t kScanDel = 83;
inline constexpr uint8_t kScanF11 = 133;
inline constexpr uint8_t kScanF12 = 134;

// The extended keys the keyboard gives for modified keys where it has a code of its own: Ctrl+@
// (Ctrl+2), Shift, Ctrl and Alt with F1 to F10 (ten each, in order), Ctrl with the cursor keys,
// and Alt with the digits 1 to 0, - and =.
inline constexpr uint8_t kScanCtrlAt = 3;
inline constexpr uint8_t kScanShiftF1 = 84;
inline constexpr uint8_t kScanCtrlF1 = 94;
inline constexpr uint8_t kScanAltF1 = 104;
inline constexpr uint8_t kScanCtrlLeft = 115;
inline constexpr uint8_t kScanCtrlRight = 116;
inline constexpr uint8_t kScanCtrlEnd = 117;
inline constexpr uint8_t kScanCtrlPgDn = 118;
inline constexpr uint8_t kScanCtrlHome = 119;
inline constexpr uint8_t kScanAlt1 = 120;
inline constexpr uint8_t kScanAlt0 = 129;
inline constexpr uint8_t kScanAltMinus = 130;
inline constexpr uint8_t kScanAltEquals = 131;
inline constexpr uint8_t kScanCtrlPgUp = 132;

// Characters the program tests.
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEscape = 27;

// The scan codes of the US PC keyboard for the ASCII characters, Ctrl+letter included.
constexpr std::array<uint8_t, 128> MakeAsciiScanCodes() {
  std::array<uint8_t, 128> scan{};
  auto key_row = [&scan](std::string_view plain, std::string_view shifted, int first) {
    for (size_t i = 0; i < plain.size(); ++i) {
      scan[static_cast<uint8_t>(plain[i])] = static_cast<uint8_t>(first + i);
      scan[static_cast<uint8_t>(shifted[i])] = static_cast<uint8_t>(first + i);
    }
  };
  key_row("1234567890-=", "!@#$%^&*()_+", 2);
  key_row("qwertyuiop[]", "QWERTYUIOP{}", 16);
  key_row("asdfghjkl;'`", "ASDFGHJKL:\"~", 30);
  key_row("zxcvbnm,./", "ZXCVBNM<>?", 44);
  scan['\\'] = scan['|'] = 43;
  scan[' '] = kScanSpace;
  for (int control = 1; control <= 26; ++control) scan[control] = scan['a' + control - 1];
  scan[8] = kScanBackspace;
  scan[9] = kScanTab;
  scan[kEnter] = kScanEnter;
  scan[kEscape] = kScanEscape;
  scan[28] = 43;
  scan[29] = 27;
  scan[30] = 7;
  scan[31] = 12;
  return scan;
}

inline constexpr std::array<uint8_t, 128> kAsciiScanCodes = MakeAsciiScanCodes();

// Checked against the keyboard's layout, so a slip in the table cannot build.
static_assert(kAsciiScanCodes['q'] == 16 && kAsciiScanCodes['Q'] == 16);
static_assert(kAsciiScanCodes['a'] == 30 && kAsciiScanCodes['z'] == 44);
static_assert(kAsciiScanCodes['1'] == 2 && kAsciiScanCodes['0'] == 11 &&
              kAsciiScanCodes['='] == 13);
static_assert(kAsciiScanCodes['\r'] == kScanEnter && kAsciiScanCodes['\x1b'] == kScanEscape);
static_assert(kAsciiScanCodes[1] == kAsciiScanCodes['a'] &&
              kAsciiScanCodes[26] == kAsciiScanCodes['z']);
static_assert(kScanF10 == kScanF1 + 9 && kScanPgDn == kScanDown + 1 && kScanF12 == kScanF11 + 1);
static_assert(kScanShiftF1 == kScanF10 + 16 && kScanCtrlF1 == kScanShiftF1 + 10 &&
              kScanAltF1 == kScanCtrlF1 + 10 && kScanCtrlLeft == kScanAltF1 + 11);
static_assert(kScanCtrlRight == kScanCtrlLeft + 1 && kScanCtrlEnd == kScanCtrlLeft + 2 &&
              kScanCtrlPgDn == kScanCtrlLeft + 3 && kScanCtrlHome == kScanCtrlLeft + 4);
static_assert(kScanAlt1 == kScanCtrlHome + 1 && kScanAlt0 == kScanAlt1 + 9 &&
              kScanAltMinus == kScanAlt0 + 1 && kScanAltEquals == kScanAlt0 + 2 &&
              kScanCtrlPgUp == kScanAlt0 + 3 && kScanF11 == kScanCtrlPgUp + 1);

// Where a desktop keeps the function keys for itself, Esc and then a digit stands for one: a
// digit typed within this time after a lone Esc was delivered is F1 ... F10 (Esc 0 is F10).
inline constexpr int64_t kFunctionDigitWindowNanos = 1'000'000'000;

// The key a character stands for when it follows a lone Esc within the window: a digit's
// function key, any other character itself.
constexpr uint16_t KeyAfterLoneEscape(uint16_t key) {
  const auto character = static_cast<uint8_t>(key & 0xFF);
  if (character < '0' || character > '9') return key;
  return KeyWord(static_cast<uint8_t>(character == '0' ? kScanF10 : kScanF1 + character - '1'), 0);
}
static_assert(KeyAfterLoneEscape(KeyWord(2, '1')) == KeyWord(kScanF1, 0) &&
              KeyAfterLoneEscape(KeyWord(11, '0')) == KeyWord(kScanF10, 0));

// The Esc-then-digit rule for every key source (the terminal's decoder, the web page's keys):
// each key passes through on its way to the program, in the order it was typed.
class FunctionDigits {
 public:
  // The key to deliver for `key`, which arrived at `now` (nanoseconds); `lone_escape` says it is
  // an Esc that stands alone, which opens the window for the next key.
  uint16_t Next(uint16_t key, bool lone_escape, int64_t now) {
    if (lone_escape_at_ && now - *lone_escape_at_ <= kFunctionDigitWindowNanos)
      key = KeyAfterLoneEscape(key);
    lone_escape_at_ = lone_escape ? std::optional<int64_t>(now) : std::nullopt;
    return key;
  }
  // Forgets the last Esc, as when the keys went to another program in between.
  void Reset() { lone_escape_at_.reset(); }

 private:
  std::optional<int64_t> lone_escape_at_;
};

class BiosKeyboard {
 public:
  BiosKeyboard(VideoAdapter& video, KeySource& source) : video_(video), source_(source) {}

  // True when a key or a pointer event is waiting. With none, presents the frame and blocks once
  // in the key source until input arrives, which may bring none (a resize or a continued stop).
  bool PollInputBlocking();
  // Takes the next key or pointer event, blocking until there is one.
  InputEvent ReadInput();

  KeyboardBuffer& Buffer() { return buffer_; }

 private:
  VideoAdapter& video_;
  KeySource& source_;
  KeyboardBuffer buffer_;
};

}  // namespace pc
