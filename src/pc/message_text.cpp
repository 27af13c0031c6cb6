/*
 * Turns outside text into printable text by walking it from the front: ASCII is handled directly,
 * and bytes from 0x80 up go through DecodeUtf8, whose result says how many bytes to consume. Each
 * pass of the loop consumes at least one byte, so it also ends on malformed input. The code page
 * 437 functions escape nothing; they map each byte through Cp437ToUnicode.
 */
#include "pc/message_text.h"

#include <array>
#include <cstdio>
#include <span>

#include "pc/code_page_437.h"
#include "pc/utf8.h"

namespace pc {
namespace {

// Characters that change how the text around them is shown without showing themselves.
bool IsDirectionControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

void AppendHexByte(std::string& out, uint8_t byte) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "\\x%02x", byte);
  out += text.data();
}

void AppendCodePointEscape(std::string& out, char32_t c) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "\\u{%04X}", static_cast<unsigned>(c));
  out += text.data();
}

}  // namespace

std::string CodePointName(char32_t code_point) {
  std::array<char, 16> name{};
  std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(code_point));
  return name.data();
}

std::string EscapedForMessage(std::string_view utf8, MessageCharset charset) {
  std::string out;
  out.reserve(utf8.size());
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
  size_t at = 0;
  while (at < bytes.size()) {
    const uint8_t byte = bytes[at];
    if (byte < 0x80) {
      if (byte == 0x1B) {
        out += "\\e";
      } else if (byte < 0x20 || byte == 0x7F) {
        AppendHexByte(out, byte);
      } else {
        out.push_back(static_cast<char>(byte));
      }
      ++at;
      continue;
    }
    // The loop condition keeps this span from being empty, which DecodeUtf8 requires.
    const Utf8Step step = DecodeUtf8(bytes.subspan(at));
    if (step.status != Utf8Status::kCharacter) {
      // A malformed or cut-off sequence: each of its bytes, so nothing of it is lost.
      const size_t length = step.status == Utf8Status::kMalformed ? step.length : bytes.size() - at;
      // A cut-off sequence is reported only when the bytes run out, so it takes in all that is
      // left: "x" then e2 80 gives x\xe2\x80.
      for (size_t i = 0; i < length; ++i) AppendHexByte(out, bytes[at + i]);
      at += length;
      continue;
    }
    const char32_t c = step.code_point;
    // Tested on the decoded value, because in UTF-8 a C1 control is two bytes: U+009B arrives as
    // c2 9b.
    const bool c1_control = c >= 0x80 && c <= 0x9F;
    if (c1_control || IsDirectionControl(c) || charset == MessageCharset::kAscii) {
      AppendCodePointEscape(out, c);
    } else {
      out.append(utf8.substr(at, step.length));
    }
    at += step.length;
  }
  return out;
}

std::string QuotedForMessage(std::string_view utf8, MessageCharset charset) {
  const char mark = utf8.find('"') == std::string_view::npos ? '"' : '\'';
  return mark + EscapedForMessage(utf8, charset) + mark;
}

std::string Cp437AsUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char c : cp437) AppendCp437AsUtf8(out, static_cast<uint8_t>(c));
  return out;
}

void AppendCp437AsUtf8(std::string& out, uint8_t byte) {
  AppendUtf8(out, Cp437ToUnicode(byte));
}

}  // namespace pc
