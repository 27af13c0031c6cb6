// Which characters the user's terminal is taken to show, from the locale: UTF-8, or plain ASCII
// with the terminal's own line drawing. Chosen once at start; the screen's glyphs and the
// program's messages both follow it.
#pragma once

#include <string_view>

#include "pc/message_text.h"

namespace terminal {

// setlocale(LC_ALL, ""). True where its codeset is UTF-8, or where the environment names a
// locale this machine lacks whose name says UTF-8 (as often over SSH: the terminal at the other
// end takes UTF-8 all the same). False: ASCII and line drawing, never a byte above 127.
bool ChooseUtf8Locale();
// The rule above on its parts: whether setlocale found the locale, whether its codeset is UTF-8,
// and the name the environment gives for the character type (LC_ALL, LC_CTYPE or LANG).
bool WantsUtf8(bool locale_found, bool codeset_is_utf8, std::string_view environment_name);
// Whether the locale in force now has the UTF-8 codeset (so the C library knows glyph widths).
bool CodesetIsUtf8();

inline pc::MessageCharset MessageCharsetFor(bool utf8) {
  return utf8 ? pc::MessageCharset::kUtf8 : pc::MessageCharset::kAscii;
}

}  // namespace terminal
