/*
 * Checks how a terminal's capabilities and two environment values settle the colour depth, and
 * what gets loaded from terminfo entries. The first test builds its capabilities by hand and needs
 * no entry. The second depends on the machine having xterm-256color and vt100 entries, and fails
 * where either is absent.
 */
#include "terminal/terminal.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "terminal/renderer.h"
#include "terminal/terminal_capabilities.h"

namespace terminal {
namespace {

TEST(TerminalTest, ColourDepthFromTheEntryNoColorAndColorterm) {
  TerminalCapabilities eight;
  eight.colours = 8;
  eight.setaf = "\033[3%p1%dm";
  eight.setab = "\033[4%p1%dm";
  // Differs from `eight` only in the count, so the change of depth in the table comes from the
  // count alone.
  TerminalCapabilities many = eight;
  many.colours = 256;
  TerminalCapabilities old_style;
  old_style.colours = 8;
  old_style.setf = "\033[3%p1%dm";
  old_style.setb = "\033[4%p1%dm";
  // Claims eight colours but has neither pair of setting strings, so the count by itself must not
  // turn colour on.
  TerminalCapabilities unsettable;
  unsettable.colours = 8;
  const TerminalCapabilities none;
  struct Case {
    std::string_view name;
    // A reference, so the capabilities above must outlive the table.
    const TerminalCapabilities& caps;
    // Null stands for a variable that is not set, which the table keeps apart from an empty one.
    const char* no_color;
    const char* colorterm;
    ColourDepth depth;
  };
  const std::vector<Case> cases = {
      {"eight colours", eight, nullptr, nullptr, ColourDepth::kEight},
      {"sixteen or more", many, nullptr, nullptr, ColourDepth::kSixteen},
      {"the older strings", old_style, nullptr, nullptr, ColourDepth::kEight},
      {"colours that cannot be set", unsettable, nullptr, nullptr, ColourDepth::kNone},
      {"no colours", none, nullptr, nullptr, ColourDepth::kNone},
      {"NO_COLOR", many, "1", nullptr, ColourDepth::kNone},
      {"NO_COLOR empty is not set", many, "", nullptr, ColourDepth::kSixteen},
      {"truecolor", eight, nullptr, "truecolor", ColourDepth::kDirect},
      {"24bit", many, nullptr, "24bit", ColourDepth::kDirect},
      {"another COLORTERM", many, nullptr, "yes", ColourDepth::kSixteen},
      {"truecolor without colours at all", none, nullptr, "truecolor", ColourDepth::kNone},
      {"NO_COLOR over truecolor", many, "yes", "truecolor", ColourDepth::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColourDepthFor(c.caps, c.no_color, c.colorterm), c.depth) << c.name;
}

TEST(TerminalTest, CapabilitiesComeFromTheTerminfoEntry) {
  TerminalCapabilities xterm;
  ASSERT_TRUE(LoadCapabilities("xterm-256color", xterm));
  EXPECT_EQ(xterm.cup, "\033[%i%p1%d;%p2%dH");
  // The %i in cup adds one to both parameters: row 4, column 9 counted from zero become 5;10.
  EXPECT_EQ(ExpandCapability(xterm.cup, 4, 9), "\033[5;10H");
  EXPECT_EQ(xterm.colours, 256);
  EXPECT_TRUE(xterm.erases_in_background);
  EXPECT_TRUE(xterm.eats_newline_glitch);
  EXPECT_FALSE(xterm.rep.empty());
  EXPECT_EQ(xterm.entry_rows, 24);
  EXPECT_EQ(xterm.entry_columns, 80);

  TerminalCapabilities vt100;
  ASSERT_TRUE(LoadCapabilities("vt100", vt100));
  EXPECT_EQ(vt100.cup, "\033[%i%p1%d;%p2%dH") << "padding removed";
  EXPECT_EQ(vt100.colours, 0);
  EXPECT_FALSE(vt100.erases_in_background);

  TerminalCapabilities unknown;
  EXPECT_FALSE(LoadCapabilities("no-such-terminal", unknown));
  // Both delay forms go, the plain $<3> and the one with flags, while the text around them stays.
  EXPECT_EQ(WithoutPadding("\033[K$<3>x$<2*/>"), "\033[Kx");
}

}  // namespace
}  // namespace terminal
