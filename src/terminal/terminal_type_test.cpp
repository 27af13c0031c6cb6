#include "terminal/terminal_type.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {
namespace {

using namespace std::string_literals;

TEST(TerminalTypeTest, OnlyTheXtermFamilyHasAStandIn) {
  struct Case {
    std::string_view term;
    std::optional<std::string_view> stand_in;
  };
  const std::vector<Case> cases = {
      {"xterm-kitty", "xterm-256color"}, {"xterm-ghostty", "xterm-256color"},
      {"xterm", "xterm-256color"},       {"xterm-256color", std::nullopt},
      {"rxvt-unicode", std::nullopt},    {"alacritty", std::nullopt},
      {"vt100", std::nullopt},           {"", std::nullopt},
      {"Xterm-kitty", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StandInFor(c.term), c.stand_in) << c.term;
}

TEST(TerminalTypeTest, TermsOwnEntryIsUsedWhereThisMachineHasIt) {
  TerminalCapabilities capabilities;
  const TerminalTypeChoice choice =
      LoadTerminalType("vt100", pc::MessageCharset::kUtf8, capabilities);
  EXPECT_TRUE(choice.usable);
  EXPECT_EQ(choice.notice, "");
  EXPECT_EQ(capabilities.colours, 0) << "vt100's own entry, not a stand-in";
}

TEST(TerminalTypeTest, AMissingXtermKindIsShownAsXterm256ColorAndSaysSoOnce) {
  TerminalCapabilities capabilities;
  const TerminalTypeChoice choice =
      LoadTerminalType("xterm-nonesuch", pc::MessageCharset::kUtf8, capabilities);
  EXPECT_TRUE(choice.usable);
  EXPECT_EQ(choice.notice,
            "this machine has no description of the terminal type \"xterm-nonesuch\" (TERM); "
            "it is shown as xterm-256color");
  EXPECT_EQ(choice.problem, "");
  EXPECT_EQ(capabilities.colours, 256);
}

// A TERM value is outside text: whatever it holds reaches the user's terminal written out.
TEST(TerminalTypeTest, MessagesSayWhatToDoAndNeverRepeatControlCharacters) {
  struct Case {
    std::string name;
    // A std::string built with the s suffix keeps its full length, so the term with a NUL inside
    // arrives whole; from a plain literal it would end at vt100 and find that entry.
    std::string term;
    pc::MessageCharset charset;
    bool usable;
    std::string message;
  };
  // Spelled out here as well as in the code under test, so a change of wording there must be made
  // here too.
  const std::string advice =
      "; start it with a type this machine knows, such as TERM=xterm-256color (over SSH: "
      "TERM=xterm-256color ssh ...)";
  const std::vector<Case> cases = {
      {"unknown", "no-such-terminal", pc::MessageCharset::kUtf8, false,
       "unknown terminal type \"no-such-terminal\" (TERM)" + advice},
      {"an entry that cannot place the cursor", "dumb", pc::MessageCharset::kUtf8, false,
       "the terminal type \"dumb\" cannot place the cursor" + advice},
      {"unset or empty", "", pc::MessageCharset::kUtf8, false,
       "TERM is not set, so the terminal type is unknown" + advice},
      {"a title change", "\x1b]2;PWNED\a", pc::MessageCharset::kUtf8, false,
       "unknown terminal type \"\\e]2;PWNED\\x07\" (TERM)" + advice},
      {"a NUL inside", "vt100\0x"s, pc::MessageCharset::kUtf8, false,
       "unknown terminal type \"vt100\\x00x\" (TERM)" + advice},
      {"not ASCII, in an ASCII locale", "t\u00e9rm", pc::MessageCharset::kAscii, false,
       "unknown terminal type \"t\\u{00E9}rm\" (TERM)" + advice},
      {"an xterm name with a title change", "xterm\x1b]2;PWNED\a", pc::MessageCharset::kUtf8, true,
       "this machine has no description of the terminal type \"xterm\\e]2;PWNED\\x07\" (TERM); "
       "it is shown as xterm-256color"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so nothing loaded for an earlier term can carry over.
    TerminalCapabilities capabilities;
    const TerminalTypeChoice choice = LoadTerminalType(c.term, c.charset, capabilities);
    EXPECT_EQ(choice.usable, c.usable) << c.name;
    // Only the message that belongs to the outcome is compared: the notice when usable, the
    // problem otherwise.
    EXPECT_EQ(c.usable ? choice.notice : choice.problem, c.message) << c.name;
  }
}

}  // namespace
}  // namespace terminal
