/*
 * Checks the choice between UTF-8 and ASCII twice: first as a bare rule on a table of plain
 * values, then through ChooseUtf8Locale with the process's real locale. The second part changes
 * LC_ALL and the global locale, so its fixture saves the variable before and restores it after.
 */
#include "terminal/locale_choice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {
namespace {

TEST(LocaleChoiceTest, Utf8WhereTheLocaleIsOrWhereAMissingLocaleSaysSo) {
  struct Case {
    std::string_view name;
    bool found;
    bool codeset_utf8;
    std::string_view environment;
    bool utf8;
  };
  const std::vector<Case> cases = {
      {"a UTF-8 locale", true, true, "C.UTF-8", true},
      {"the C locale", true, false, "C", false},
      {"POSIX", true, false, "POSIX", false},
      {"a Latin-1 locale", true, false, "de_DE.ISO-8859-1", false},
      {"a missing UTF-8 locale, as over SSH", false, false, "en_GB.UTF-8", true},
      {"spelt utf8", false, false, "de_DE.utf8", true},
      {"a missing Latin-1 locale", false, false, "fr_FR.ISO-8859-1", false},
      {"a missing locale with no codeset", false, false, "sv_SE", false},
      {"nothing named", false, false, "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WantsUtf8(c.found, c.codeset_utf8, c.environment), c.utf8) << c.name;
}

// The process's own locale and LC_ALL, put back whatever the test does.
class LocaleChoiceOnThisMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string, since setenv may invalidate what getenv returned. An empty optional
    // means the variable was not set, which differs from set but empty.
    if (const char* value = std::getenv("LC_ALL")) saved_lc_all_ = value;
  }
  void TearDown() override {
    if (saved_lc_all_) {
      setenv("LC_ALL", saved_lc_all_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    // Every program starts in the C locale, so later tests find that one again.
    std::setlocale(LC_ALL, "C");
  }
  std::optional<std::string> saved_lc_all_;
};

TEST_F(LocaleChoiceOnThisMachine, MessagesAndGlyphsFollowTheLocaleAMissingUtf8OneIncluded) {
  struct Case {
    const char* lc_all;
    bool utf8;
  };
  for (const Case c : {Case{"C.UTF-8", true}, Case{"C", false}, Case{"xx_NOWHERE.UTF-8", true},
                       Case{"xx_NOWHERE.ISO-8859-1", false}}) {
    // LC_ALL outranks LC_CTYPE and LANG, so the machine's own settings of those cannot sway the
    // result.
    setenv("LC_ALL", c.lc_all, 1);
    const bool utf8 = ChooseUtf8Locale();
    EXPECT_EQ(utf8, c.utf8) << c.lc_all;
    EXPECT_EQ(MessageCharsetFor(utf8),
              c.utf8 ? pc::MessageCharset::kUtf8 : pc::MessageCharset::kAscii);
    // Glyph widths need a UTF-8 codeset even where the named locale is missing.
    if (c.utf8) {
      // For the missing UTF-8 locale, setlocale fails and leaves the C locale of the previous case
      // in force, so this holds only if ChooseUtf8Locale has switched to C.UTF-8 itself.
      EXPECT_TRUE(CodesetIsUtf8()) << c.lc_all;
    }
  }
}

}  // namespace
}  // namespace terminal
