#include "resume/transcoding.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <optional>

#include "pc/code_page_437.h"

namespace resume {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char32_t kReplacementCharacter = 0xFFFD;
// Code page 437's own bullet among its printable characters: the bullet operator at F9h. The
// round bullet at 07h is the bell, which the console sounds instead of showing.
constexpr char kCp437Bullet = static_cast<char>(0xF9);
constexpr char kCp437SharpS = static_cast<char>(0xE1);
constexpr uint8_t kFirstPrintableByte = 0x20;

struct CodePoint {
  char32_t value;  // kReplacementCharacter for a byte that is not valid UTF-8
  uint32_t offset;
  uint8_t length;
  bool valid;
};

// The text's characters one at a time, with the next one in view: a character's marks follow
// it, so a segment ends where the next starter begins.
class CodePointReader {
 public:
  CodePointReader(std::string_view utf8, size_t start) : utf8_(utf8), at_(start) { Decode(); }
  bool AtEnd() const { return next_.length == 0; }
  const CodePoint& Peek() const { return next_; }
  CodePoint Next() {
    const CodePoint point = next_;
    at_ += point.length;
    Decode();
    return point;
  }

 private:
  void Decode() {
    if (at_ >= utf8_.size()) {
      next_ = {kReplacementCharacter, static_cast<uint32_t>(at_), 0, false};
      return;
    }
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(utf8_.data());
    utf8proc_int32_t value = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(bytes + at_, static_cast<utf8proc_ssize_t>(utf8_.size() - at_), &value);
    next_ = length <= 0 ? CodePoint{kReplacementCharacter, static_cast<uint32_t>(at_), 1, false}
                        : CodePoint{static_cast<char32_t>(value), static_cast<uint32_t>(at_),
                                    static_cast<uint8_t>(length), true};
  }

  std::string_view utf8_;
  size_t at_;
  CodePoint next_{};
};

bool IsStarter(const CodePoint& point) {
  return !point.valid ||
         utf8proc_get_property(static_cast<utf8proc_int32_t>(point.value))->combining_class == 0;
}

// The byte that shows a character as itself, where that byte is text and not a control code.
std::optional<char> OwnByte(char32_t code_point) {
  if (code_point < 0x80) return static_cast<char>(code_point);
  const int byte = pc::UnicodeToCp437(code_point);
  if (byte < kFirstPrintableByte) return std::nullopt;
  return static_cast<char>(byte);
}

utf8proc_category_t Category(char32_t code_point) {
  return utf8proc_category(static_cast<utf8proc_int32_t>(code_point));
}

std::vector<utf8proc_int32_t> DecomposeChar(char32_t code_point, utf8proc_option_t options) {
  std::vector<utf8proc_int32_t> parts(4);
  for (;;) {
    const utf8proc_ssize_t count =
        utf8proc_decompose_char(static_cast<utf8proc_int32_t>(code_point), parts.data(),
                                static_cast<utf8proc_ssize_t>(parts.size()), options, nullptr);
    if (count < 0) return {};
    if (static_cast<size_t>(count) <= parts.size()) {
      parts.resize(static_cast<size_t>(count));
      return parts;
    }
    parts.resize(static_cast<size_t>(count));
  }
}

std::optional<std::string> QuoteForm(char32_t code_point) {
  const utf8proc_category_t category = Category(code_point);
  const bool general_punctuation_quote = code_point >= 0x2018 && code_point <= 0x201F;
  if (category != UTF8PROC_CATEGORY_PI && category != UTF8PROC_CATEGORY_PF &&
      !general_punctuation_quote)
    return std::nullopt;
  // Of the quotation marks in General Punctuation the last four are the double ones.
  return code_point >= 0x201C && code_point <= 0x201F ? "\"" : "'";
}

std::optional<std::string> BulletForm(char32_t code_point) {
  switch (code_point) {
    case 0x2022:  // bullet
    case 0x2023:  // triangular bullet
    case 0x2043:  // hyphen bullet
    case 0x25E6:  // white bullet
      return std::string(1, kCp437Bullet);
    default:
      return std::nullopt;
  }
}

// The base letter of a letter whose diacritic code page 437 lacks.
std::optional<std::string> BaseLetter(char32_t code_point) {
  const std::vector<utf8proc_int32_t> parts = DecomposeChar(code_point, UTF8PROC_DECOMPOSE);
  if (parts.size() < 2) return std::nullopt;
  const std::optional<char> base = OwnByte(static_cast<char32_t>(parts.front()));
  if (!base) return std::nullopt;
  return std::string(1, *base);
}

// Compatibility forms spelt out in characters code page 437 has: the ellipsis as three full
// stops, ligatures as their letters, a superscript as its digit.
std::optional<std::string> CompatibilityForm(char32_t code_point) {
  const std::vector<utf8proc_int32_t> parts = DecomposeChar(
      code_point,
      static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_STRIPMARK));
  if (parts.empty() || (parts.size() == 1 && static_cast<char32_t>(parts[0]) == code_point))
    return std::nullopt;
  std::string form;
  for (const utf8proc_int32_t part : parts) {
    const auto value = static_cast<char32_t>(part);
    if (const std::optional<char> byte = OwnByte(value)) {
      form.push_back(*byte);
    } else if (Category(value) == UTF8PROC_CATEGORY_ZS) {
      form.push_back(' ');
    } else {
      return std::nullopt;
    }
  }
  return form;
}

// The letters that carry their mark in the letter itself, so that no decomposition finds their
// base.
struct UndecomposableForm {
  char32_t small_letter;
  std::string_view form;
};
constexpr std::array<UndecomposableForm, 6> kUndecomposableForms{{
    {0x0142, "l"},  // l with stroke
    {0x00F8, "o"},  // o with stroke
    {0x0111, "d"},  // d with stroke
    {0x0127, "h"},  // h with stroke
    {0x0131, "i"},  // dotless i
    {0x0153, "oe"},
}};
constexpr char32_t kSmallSharpS = 0x00DF;

std::optional<std::string> UndecomposableLetter(char32_t code_point) {
  const auto lower =
      static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(code_point)));
  if (lower == kSmallSharpS) return std::string(1, kCp437SharpS);  // the capital sharp s too
  const auto* letter = std::find_if(
      kUndecomposableForms.begin(), kUndecomposableForms.end(),
      [lower](const UndecomposableForm& known) { return known.small_letter == lower; });
  if (letter == kUndecomposableForms.end()) return std::nullopt;
  std::string form(letter->form);
  if (lower != code_point) {
    for (char& c : form) c = static_cast<char>(c - 'a' + 'A');
  }
  return form;
}

std::optional<std::string> NearerForm(char32_t code_point) {
  switch (Category(code_point)) {
    case UTF8PROC_CATEGORY_ZS:
      return " ";
    case UTF8PROC_CATEGORY_CF:  // invisible: soft hyphen, zero-width space and joiners
    case UTF8PROC_CATEGORY_MN:  // a mark left over on a letter already shown by its base
    case UTF8PROC_CATEGORY_ME:
      return "";
    case UTF8PROC_CATEGORY_PD:
      return "-";
    default:
      break;
  }
  for (auto form : {QuoteForm, BulletForm, BaseLetter, UndecomposableLetter, CompatibilityForm}) {
    if (std::optional<std::string> found = form(code_point)) return found;
  }
  return std::nullopt;
}

class Writer {
 public:
  Writer(std::string& text, const SubstitutionSink& each) : text_(text), each_(each) {}

  void Put(char32_t code_point, size_t input_offset) {
    if (const std::optional<char> byte = OwnByte(code_point)) {
      text_.push_back(*byte);
      return;
    }
    if (const std::optional<std::string> form = NearerForm(code_point)) {
      Substitute(code_point, input_offset, SubstitutionKind::kNearerForm, *form);
    } else {
      Substitute(code_point, input_offset, SubstitutionKind::kQuestionMark, "?");
    }
  }

  void PutInvalid(size_t input_offset) {
    Substitute(kReplacementCharacter, input_offset, SubstitutionKind::kQuestionMark, "?");
  }

 private:
  void Substitute(char32_t code_point, size_t input_offset, SubstitutionKind kind,
                  const std::string& replacement) {
    each_({text_.size(), input_offset, code_point, kind, replacement});
    text_ += replacement;
  }

  std::string& text_;
  const SubstitutionSink& each_;
};

// Composes one starter and the marks that follow it. Composition never joins two starters into
// a character code page 437 has, so the text can be composed piece by piece, and each piece
// keeps the offset of the character it began with.
void ComposeSegment(std::string_view utf8, const CodePoint& first, const CodePoint& last,
                    std::vector<utf8proc_int32_t>& buffer) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data() + first.offset);
  const auto length = static_cast<utf8proc_ssize_t>(last.offset + last.length - first.offset);
  const auto options = static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_STABLE);
  for (;;) {
    const utf8proc_ssize_t count = utf8proc_decompose(
        bytes, length, buffer.data(), static_cast<utf8proc_ssize_t>(buffer.size()), options);
    if (count < 0) {
      buffer.clear();
      return;
    }
    if (static_cast<size_t>(count) <= buffer.size()) {
      const utf8proc_ssize_t composed = utf8proc_normalize_utf32(
          buffer.data(), count, static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE));
      buffer.resize(composed < 0 ? 0 : static_cast<size_t>(composed));
      return;
    }
    buffer.resize(static_cast<size_t>(count));
  }
}

}  // namespace

bool IsUtf8WithHighBytes(std::string_view bytes) {
  const auto* data = reinterpret_cast<const utf8proc_uint8_t*>(bytes.data());
  bool high = false;
  for (size_t at = 0; at < bytes.size();) {
    if (data[at] < 0x80) {
      ++at;
      continue;
    }
    high = true;
    utf8proc_int32_t value = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(data + at, static_cast<utf8proc_ssize_t>(bytes.size() - at), &value);
    if (length <= 0) return false;
    at += static_cast<size_t>(length);
  }
  return high;
}

Transcoded TranscodeUtf8ToCp437(std::string_view utf8) {
  Transcoded out;
  out.text = TranscodeUtf8ToCp437(
      utf8, [&](const Substitution& substitution) { out.substitutions.push_back(substitution); });
  return out;
}

std::string TranscodeUtf8ToCp437(std::string_view utf8, const SubstitutionSink& each) {
  std::string text;
  text.reserve(utf8.size());
  Writer writer(text, each);
  const size_t start = utf8.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  CodePointReader reader(utf8, start);
  std::vector<utf8proc_int32_t> composed(8);
  while (!reader.AtEnd()) {
    const CodePoint point = reader.Next();
    if (!point.valid) {
      writer.PutInvalid(point.offset);
      continue;
    }
    CodePoint last = point;
    while (!reader.AtEnd() && !IsStarter(reader.Peek())) last = reader.Next();
    if (last.offset == point.offset && point.value < 0x80) {
      text.push_back(static_cast<char>(point.value));
    } else {
      composed.resize(std::max<size_t>(composed.capacity(), 8));
      ComposeSegment(utf8, point, last, composed);
      for (const utf8proc_int32_t value : composed)
        writer.Put(static_cast<char32_t>(value), point.offset);
    }
  }
  return text;
}

}  // namespace resume
