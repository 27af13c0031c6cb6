// What the terminal families send for each key, as the key decoder finds it in their sequences:
// the finals and numbers of xterm, VT220, rxvt, the Linux console, screen/tmux and PuTTY, and the
// PC keyboard's own codes for modified keys. The byte grammar and its timing are the decoder's.
#pragma once

#include <cstdint>
#include <optional>

namespace terminal {

// Modifier bits as xterm numbers them in its parameter (parameter - 1); Meta is ignored.
inline constexpr int kShift = 1;
inline constexpr int kAlt = 2;
inline constexpr int kCtrl = 4;

struct ModifiedKey {
  uint16_t key = 0;
  int modifiers = 0;
};

// The numbers of a parameter string such as "1;5"; a missing number counts as 1, as in the
// terminals' own convention.
struct KeyParameters {
  int first = 1;
  int second = 1;
  int count = 0;
  bool private_marker = false;
};

uint16_t ExtendedKey(uint8_t scan_code);
// An ASCII byte as the PC keyboard gives it; Ctrl+@ and Backspace as terminals send them.
uint16_t OrdinaryKey(uint8_t byte);
// The PC keyboard's own code for a modified key where it has one, else the key unmodified.
uint16_t WithModifiers(uint16_t key, int modifiers);
// The key of Esc [ parameters final, and of Esc O parameters final.
std::optional<ModifiedKey> CsiKey(const KeyParameters& parameters, uint8_t final);
std::optional<ModifiedKey> Ss3Key(const KeyParameters& parameters, uint8_t final);
// The Linux console's F1 to F5: Esc [ [ A to Esc [ [ E.
std::optional<uint16_t> LinuxConsoleFunctionKey(uint8_t final);

}  // namespace terminal
