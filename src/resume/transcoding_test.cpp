/*
 * Checks, from the outside, the test for UTF-8 beyond ASCII and the conversion from UTF-8 to code
 * page 437. Two case tables feed parameterized tests: byte strings to classify, and characters
 * that code page 437 lacks or cannot show. The single tests cover what those tables cannot:
 * letters joined with their marks, byte-order marks, and how output indexes and input offsets
 * drift apart in longer text.
 */
#include "resume/transcoding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pc/code_page_437.h"

namespace resume {
namespace {

std::string Utf8(char32_t code_point) {
  std::string out;
  pc::AppendUtf8(out, code_point);
  return out;
}

struct PredicateCase {
  const char* name;
  std::string bytes;
  bool utf8_with_high_bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PredicateCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const PredicateCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

class Utf8PredicateTest : public ::testing::TestWithParam<PredicateCase> {};

TEST_P(Utf8PredicateTest, TellsUtf8TextFromAsciiAndCodePage437) {
  EXPECT_EQ(IsUtf8WithHighBytes(GetParam().bytes), GetParam().utf8_with_high_bytes);
}

// False covers both plain ASCII and malformed bytes. In C9 CD BB a lead byte is followed by
// another lead byte, C0 AF is a two-byte spelling of 0x2F, ED A0 80 decodes to U+D800, and F4 90
// 80 80 to U+110000, one past the last code point. The last case shows that a good character does
// not make up for a bad byte after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8PredicateTest,
    ::testing::Values(PredicateCase{"Empty", "", false},
                      PredicateCase{"PlainAscii", "Anytown, NY\r\n", false},
                      PredicateCase{"AccentedLetter", "Jos\xC3\xA9\r\n", true},
                      PredicateCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", true},
                      PredicateCase{"FourByteCharacter", "\xF0\x9F\x98\x80", true},
                      PredicateCase{"CodePage437Letter", "Jos\x82\r\n", false},
                      PredicateCase{"CodePage437BoxDrawing", "\xC9\xCD\xBB", false},
                      PredicateCase{"TruncatedSequence", "Jos\xC3", false},
                      PredicateCase{"OverlongSlash", "\xC0\xAF", false},
                      PredicateCase{"Surrogate", "\xED\xA0\x80", false},
                      PredicateCase{"BeyondUnicode", "\xF4\x90\x80\x80", false},
                      PredicateCase{"ValidThenInvalid", "\xC3\xA9\xFF", false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Takes each byte to Unicode and UTF-8 and expects the same byte back with nothing reported. The
// range stops at 0xFE because 0xFF is the no-break space, which the form table below expects to
// become a plain space.
TEST(TranscodingTest, EveryPrintableCodePage437CharacterStandsForItself) {
  for (int byte = 0x20; byte <= 0xFE; ++byte) {
    const Transcoded out =
        TranscodeUtf8ToCp437(Utf8(pc::Cp437ToUnicode(static_cast<uint8_t>(byte))));
    EXPECT_EQ(out.text, std::string(1, static_cast<char>(byte))) << "byte " << byte;
    EXPECT_TRUE(out.substitutions.empty()) << "byte " << byte;
  }
}

TEST(TranscodingTest, AsciiControlsPassThroughSoLineEndsAndSeparatorsKeepTheirMeaning) {
  // The text also holds a lone line feed, the end-of-file mark 0x1A and the bell 0x07; all must
  // come out as the same bytes, not as glyphs or question marks.
  const std::string text = "a,\"b\"\r\n\tc\n\x1a\x07";
  const Transcoded out = TranscodeUtf8ToCp437(text);
  EXPECT_EQ(out.text, text);
  EXPECT_TRUE(out.substitutions.empty());
}

TEST(TranscodingTest, ComposesDecomposedLettersBeforeMapping) {
  // e and a combining acute, A and a combining ring: the letters of code page 437.
  const Transcoded out = TranscodeUtf8ToCp437("Jose\xCC\x81 A\xCC\x8A");
  // Each letter and its mark, three bytes of input, come out as one byte. Composing them does not
  // count as a substitution.
  EXPECT_EQ(out.text, "Jos\x82 \x8F");
  EXPECT_TRUE(out.substitutions.empty());
}

TEST(TranscodingTest, DropsALeadingByteOrderMarkButCountsItsBytesInOffsets) {
  const Transcoded out = TranscodeUtf8ToCp437("\xEF\xBB\xBF\xC5\x82\xEF\xBB\xBF");
  EXPECT_EQ(out.text, "l");
  ASSERT_EQ(out.substitutions.size(), 2u);
  // The leading mark takes bytes 0 to 2 and is not reported itself, so the first entry is the l
  // with stroke at 3.
  EXPECT_EQ(out.substitutions[0].input_offset, 3u);
  // A byte-order mark inside the text is an invisible format character: dropped, but named.
  EXPECT_EQ(out.substitutions[1].code_point, U'\uFEFF');
  EXPECT_EQ(out.substitutions[1].replacement, "");
}

// The cp437 field is both the whole output and the replacement text, so the input may hold nothing
// besides the one character to be replaced.
struct FormCase {
  const char* name;
  std::string utf8;
  std::string cp437;
  SubstitutionKind kind;
};

void PrintTo(const FormCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

class NearerFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(NearerFormTest, ShowsAMissingCharacterByItsNearestForm) {
  const FormCase& c = GetParam();
  const Transcoded out = TranscodeUtf8ToCp437(c.utf8);
  EXPECT_EQ(out.text, c.cp437);
  // One entry even for two code points: s with a combining caron is reported once, not once for
  // the letter and again for the mark.
  ASSERT_EQ(out.substitutions.size(), 1u);
  EXPECT_EQ(out.substitutions[0].kind, c.kind);
  EXPECT_EQ(out.substitutions[0].replacement, c.cp437);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearerFormTest,
    ::testing::Values(
        FormCase{"EnDash", "\u2013", "-", SubstitutionKind::kNearerForm},
        FormCase{"EmDash", "\u2014", "-", SubstitutionKind::kNearerForm},
        FormCase{"NonBreakingHyphen", "\u2011", "-", SubstitutionKind::kNearerForm},
        FormCase{"LeftSingleQuote", "\u2018", "'", SubstitutionKind::kNearerForm},
        FormCase{"Apostrophe", "\u2019", "'", SubstitutionKind::kNearerForm},
        FormCase{"LowSingleQuote", "\u201A", "'", SubstitutionKind::kNearerForm},
        FormCase{"LeftDoubleQuote", "\u201C", "\"", SubstitutionKind::kNearerForm},
        FormCase{"RightDoubleQuote", "\u201D", "\"", SubstitutionKind::kNearerForm},
        FormCase{"LowDoubleQuote", "\u201E", "\"", SubstitutionKind::kNearerForm},
        FormCase{"Ellipsis", "\u2026", "...", SubstitutionKind::kNearerForm},
        FormCase{"NoBreakSpace", "\u00A0", " ", SubstitutionKind::kNearerForm},
        FormCase{"ThinSpace", "\u2009", " ", SubstitutionKind::kNearerForm},
        FormCase{"Bullet", "\u2022", "\xF9", SubstitutionKind::kNearerForm},
        FormCase{"SoftHyphen", "\u00AD", "", SubstitutionKind::kNearerForm},
        FormCase{"OWithDoubleAcute", "\u0151", "o", SubstitutionKind::kNearerForm},
        FormCase{"CapitalCWithCaron", "\u010C", "C", SubstitutionKind::kNearerForm},
        FormCase{"UWithDiaeresisAndAcute", "\u01D8", "u", SubstitutionKind::kNearerForm},
        FormCase{"DecomposedSWithCaron", "s\u030C", "s", SubstitutionKind::kNearerForm},
        FormCase{"LWithStroke", "\u0142", "l", SubstitutionKind::kNearerForm},
        FormCase{"CapitalLWithStroke", "\u0141", "L", SubstitutionKind::kNearerForm},
        FormCase{"OWithStroke", "\u00F8", "o", SubstitutionKind::kNearerForm},
        FormCase{"CapitalOWithStroke", "\u00D8", "O", SubstitutionKind::kNearerForm},
        FormCase{"DWithStroke", "\u0111", "d", SubstitutionKind::kNearerForm},
        FormCase{"CapitalHWithStroke", "\u0126", "H", SubstitutionKind::kNearerForm},
        FormCase{"DotlessI", "\u0131", "i", SubstitutionKind::kNearerForm},
        FormCase{"Oe", "\u0153", "oe", SubstitutionKind::kNearerForm},
        FormCase{"CapitalOe", "\u0152", "OE", SubstitutionKind::kNearerForm},
        FormCase{"CapitalSharpS", "\u1E9E", "\xE1", SubstitutionKind::kNearerForm},
        FormCase{"Ligature", "\uFB01", "fi", SubstitutionKind::kNearerForm},
        FormCase{"SuperscriptThree", "\u00B3", "3", SubstitutionKind::kNearerForm},
        FormCase{"Emoji", "\U0001F600", "?", SubstitutionKind::kQuestionMark},
        FormCase{"Ideograph", "\u4E2D", "?", SubstitutionKind::kQuestionMark},
        // Code page 437 shows these only in place of a line feed, a carriage return and the
        // end-of-file mark; written as those bytes they would break the field or end the data.
        FormCase{"InverseCircleGlyphOfLineFeed", "\u25D9", "?", SubstitutionKind::kQuestionMark},
        FormCase{"NoteGlyphOfCarriageReturn", "\u266A", "?", SubstitutionKind::kQuestionMark},
        FormCase{"ArrowGlyphOfEndOfFileMark", "\u2192", "?", SubstitutionKind::kQuestionMark},
        FormCase{"InvalidByte", "\xFF", "?", SubstitutionKind::kQuestionMark}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(TranscodingTest, SharpSStandsForItself) {
  // The literal is split because a hex escape swallows every hex digit after it: unsplit, \x9F and
  // the e would be read as one escape.
  const Transcoded out = TranscodeUtf8ToCp437(
      "Stra\xC3\x9F"
      "e");
  EXPECT_EQ(out.text,
            "Stra\xE1"
            "e");
  EXPECT_TRUE(out.substitutions.empty());
}

TEST(TranscodingTest, ReportsEachSubstitutionAtItsOutputIndexAndInputOffset) {
  // a (0), en dash (1-3), b (4), ellipsis (5-7), l with stroke (8-9), emoji (10-13), c (14)
  const Transcoded out = TranscodeUtf8ToCp437("a\u2013b\u2026\u0142\U0001F600c");
  EXPECT_EQ(out.text, "a-b...l?c");
  ASSERT_EQ(out.substitutions.size(), 4u);
  // Each tuple is output index, input offset, code point. The ellipsis fills output indexes 3 to
  // 5, so the l lands at 6, while its input offset is 1 + 3 + 1 + 3 = 8.
  const std::vector<std::tuple<size_t, size_t, char32_t>> expected = {
      {1, 1, U'\u2013'}, {3, 5, U'\u2026'}, {6, 8, U'\u0142'}, {7, 10, U'\U0001F600'}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(out.substitutions[i].output_index, std::get<0>(expected[i])) << i;
    EXPECT_EQ(out.substitutions[i].input_offset, std::get<1>(expected[i])) << i;
    EXPECT_EQ(out.substitutions[i].code_point, std::get<2>(expected[i])) << i;
  }
  EXPECT_EQ(out.substitutions[3].kind, SubstitutionKind::kQuestionMark);
}

TEST(TranscodingTest, AMarkOnALetterThatCannotHoldItIsDroppedAtTheMarksOffset) {
  // q and a combining tilde: no composed form, so the q stands and the tilde goes.
  const Transcoded out = TranscodeUtf8ToCp437("q\xCC\x83!");
  EXPECT_EQ(out.text, "q!");
  ASSERT_EQ(out.substitutions.size(), 1u);
  EXPECT_EQ(out.substitutions[0].code_point, U'\u0303');
  // The dropped tilde adds no output byte, so index 1 is where the '!' ends up.
  EXPECT_EQ(out.substitutions[0].output_index, 1u);
  EXPECT_EQ(out.substitutions[0].input_offset, 0u);  // the letter it was written on
}

}  // namespace
}  // namespace resume
