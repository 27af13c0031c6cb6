// UTF-8 text turned into code page 437, the character set the resume's files are shown in.
// Every character code page 437 has stands for itself; any other is shown by its nearest form
// (plain punctuation, a base letter without its diacritic) or, failing that, by "?". Each such
// substitution is reported, so that tools can name the place of every character that will not
// show as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace resume {

enum class SubstitutionKind : uint8_t {
  kNearerForm,    // shown by a plain or base form, possibly several characters or none
  kQuestionMark,  // no form at all: shown as "?"
};

struct Substitution {
  size_t output_index = 0;  // character index in the code page 437 text where the form begins
  size_t input_offset = 0;  // byte offset in the UTF-8 text of the character replaced
  char32_t code_point = 0;  // the character replaced, in composed form
  SubstitutionKind kind = SubstitutionKind::kNearerForm;
  std::string replacement;  // code page 437; empty when the character is simply dropped
};

struct Transcoded {
  std::string text;  // code page 437, one byte a character
  std::vector<Substitution> substitutions;
};

// The test that decides whether a file is read as UTF-8: the bytes are valid UTF-8 and at least
// one of them is above 127. Plain ASCII and code page 437 text with its letters above 127
// (which is seldom valid UTF-8) are read byte for byte.
bool IsUtf8WithHighBytes(std::string_view bytes);

// Transcodes UTF-8 text. A leading byte-order mark is dropped; the text is put in composed form
// first, so a letter written with a combining accent counts as the one letter. ASCII, control
// characters included, passes through unchanged, so line ends and field separators keep their
// meaning. A character code page 437 shows only in place of a control byte (the line-end
// glyphs, the end-of-file arrow, the bell's bullet) is not written as that byte, which would
// break the line, end the data or beep; it takes a nearer form like any missing character.
// Bytes that are not valid UTF-8 become "?", each reported at its offset.
Transcoded TranscodeUtf8ToCp437(std::string_view utf8);
// The same, each substitution handed to `each` as it is made instead of kept: a file may hold
// millions.
using SubstitutionSink = std::function<void(const Substitution&)>;
std::string TranscodeUtf8ToCp437(std::string_view utf8, const SubstitutionSink& each);

}  // namespace resume
