// The browser's names for keys (KeyboardEvent.key) as the BIOS key words a PC keyboard gives.
// The page forwards the names of keys typed without Ctrl, Alt or Meta; everything about what
// they mean is here, over the one scan-code table of pc/keyboard.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace web {

// The key word for a key name: a named key (ArrowUp, PageDown, F10, Enter, Escape, the keypad's
// Clear ...) or a single character (a letter, a digit, "+", "-", a space, a character code page
// 437 has). 0 for a name the PC keyboard has no key for.
uint16_t KeyWordForName(std::string_view name);

// The named keys KeyWordForName knows, one a line, for the page to keep from the browser; single
// characters it keeps without a list.
std::string NamedKeys();

}  // namespace web
