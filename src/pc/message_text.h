// Outside text (a file's bytes, a JSON string, a TERM value, a directory name) repeated in a
// message to the user. Such text may hold what a terminal would act on: control characters,
// C1 controls, bidirectional overrides, bytes that are no UTF-8 at all. Every message that
// repeats it goes through here, so none reaches the terminal raw.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// What the user's terminal is taken to read: UTF-8, or (any other locale) plain ASCII.
enum class MessageCharset { kUtf8, kAscii };

inline MessageCharset CharsetFor(bool utf8) {
  return utf8 ? MessageCharset::kUtf8 : MessageCharset::kAscii;
}

// "U+00FC", the way messages name a character.
std::string CodePointName(char32_t code_point);

// The text with everything a terminal could act on written out: ESC as \e, other C0 controls
// and DEL as \xNN, C1 controls and invisible direction controls as \u{NNNN}, bytes that begin
// no UTF-8 character as \xNN. With kAscii every other character above 127 is \u{NNNN} too.
std::string EscapedForMessage(std::string_view utf8, MessageCharset charset);

// The same, in double quotes (single quotes when the text holds a double quote).
std::string QuotedForMessage(std::string_view utf8, MessageCharset charset);

// Code page 437 text as UTF-8, each byte as the glyph a PC shows for it.
std::string Cp437AsUtf8(std::string_view cp437);
void AppendCp437AsUtf8(std::string& out, uint8_t byte);

}  // namespace pc
