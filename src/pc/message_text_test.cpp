/*
 * Checks the escaping of outside text in both charsets with a table of cases, and the quoting,
 * code page 437 and code point naming functions with single tests. Each case holds one input and
 * its two expected forms, which differ only for Letter, whose character is kept in UTF-8 and
 * escaped in ASCII.
 */
#include "pc/message_text.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

// The views point at string literals, which live as long as the program, so a case can be copied
// without its text.
struct EscapeCase {
  std::string_view name;
  std::string_view text;
  std::string_view utf8_form;
  std::string_view ascii_form;
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter, so a
// failure shows the case name instead of a dump of the struct.
void PrintTo(const EscapeCase& c, std::ostream* out) {
  *out << c.name;
}

class MessageTextTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(MessageTextTest, WritesOutWhatATerminalWouldActOn) {
  EXPECT_EQ(EscapedForMessage(GetParam().text, MessageCharset::kUtf8), GetParam().utf8_form);
  EXPECT_EQ(EscapedForMessage(GetParam().text, MessageCharset::kAscii), GetParam().ascii_form);
}

// Some literals are split after a hex escape because the escape takes in every hex digit that
// follows: \xa4 and the c of "ckerei" would be read as one number. In Cp437Byte, 0x84 is a
// continuation byte with no lead byte, so it comes out as \x84 instead of as a letter.
INSTANTIATE_TEST_SUITE_P(Cases, MessageTextTest,
                         ::testing::Values(EscapeCase{"PlainAscii", "xterm-256color",
                                                      "xterm-256color", "xterm-256color"},
                                           EscapeCase{"TitleChange", "\x1b]2;PWNED\a",
                                                      "\\e]2;PWNED\\x07", "\\e]2;PWNED\\x07"},
                                           EscapeCase{"Delete", "a\x7f", "a\\x7f", "a\\x7f"},
                                           EscapeCase{"Letter",
                                                      "B\xc3\xa4"
                                                      "ckerei",
                                                      "B\xc3\xa4"
                                                      "ckerei",
                                                      "B\\u{00E4}ckerei"},
                                           EscapeCase{"C1Csi",
                                                      "\xc2\x9b"
                                                      "2J",
                                                      "\\u{009B}2J", "\\u{009B}2J"},
                                           EscapeCase{"RightToLeftOverride",
                                                      "a\xe2\x80\xae"
                                                      "b",
                                                      "a\\u{202E}b", "a\\u{202E}b"},
                                           EscapeCase{"IsolateAndMark", "\xe2\x81\xa6\xe2\x80\x8f",
                                                      "\\u{2066}\\u{200F}", "\\u{2066}\\u{200F}"},
                                           EscapeCase{"Cp437Byte",
                                                      "B\x84"
                                                      "ckerei",
                                                      "B\\x84ckerei", "B\\x84ckerei"},
                                           EscapeCase{"CutOffSequence", "x\xe2\x80", "x\\xe2\\x80",
                                                      "x\\xe2\\x80"}),
                         [](const ::testing::TestParamInfo<EscapeCase>& param_info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // needs each name to be unique, so a new case name may hold no spaces.
                           return std::string(param_info.param.name);
                         });

TEST(MessageText, QuotesInSingleQuotesWhenTheTextHoldsADoubleOne) {
  EXPECT_EQ(QuotedForMessage("cv", MessageCharset::kUtf8), "\"cv\"");
  EXPECT_EQ(QuotedForMessage("say \"hi\"", MessageCharset::kUtf8), "'say \"hi\"'");
}

TEST(MessageText, Cp437TextIsShownAsThePcShowsIt) {
  // Byte 0x84 maps to U+00E4, or c3 a4 in UTF-8; the box-drawing bytes c9 and cd become three
  // bytes each.
  EXPECT_EQ(Cp437AsUtf8("B\x84"
                        "ckerei \xc9\xcd"),
            "B\xc3\xa4"
            "ckerei \xe2\x95\x94\xe2\x95\x90");
  EXPECT_EQ(CodePointName(0xFC), "U+00FC");
}

}  // namespace
}  // namespace pc
