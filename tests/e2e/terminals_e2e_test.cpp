// The program on the terminals readers have: each common terminal type, with colours or
// without, shows where the main menu's highlight is; terminals of huge or unknown size are
// placed sensibly; a locale that is not UTF-8 never receives a byte above 127.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "e2e/career_fixtures.h"
#include "e2e/pty_session.h"

namespace e2e {
namespace {

// Runs the program in an emulated terminal under different terminal types, sizes, signals and
// locales, and judges it mainly by the picture on the screen. The tests share a path: wait for the
// start-up notice, press a key, then wait until HighlightStandsOut finds the main menu with the
// expected item lit. Shade and RowShade compare background and reverse video alone, so one check
// serves terminals with and without colours. Positions assume a screen in the top left corner;
// `top` and `left` shift them when it is centred.
constexpr int kMenuTop = 8, kMenuLeft = 10, kMenuWidth = 35;

// What tells one cell's look from another's at a glance, whatever the glyph.
std::tuple<int, bool> Shade(const Cell& cell) {
  return {cell.background, cell.reverse};
}

// The shade of a whole row of the menu's items, or none if its cells differ.
std::optional<std::tuple<int, bool>> RowShade(const Screen& screen, int row, int top, int left) {
  const auto shade = Shade(screen.At(top + row, left + kMenuLeft + 1));
  for (int column = kMenuLeft + 1; column <= kMenuLeft + kMenuWidth - 2; ++column)
    if (Shade(screen.At(top + row, left + column)) != shade) return std::nullopt;
  return shade;
}

// Item `lit` stands out from every other item of the main menu, which all look alike.
bool HighlightStandsOut(const Screen& screen, int lit, int top = 0, int left = 0) {
  if (screen.RowText(top + kMenuTop, left + 21, 13) != "[ Main Menu ]") return false;
  const auto lit_shade = RowShade(screen, kMenuTop + lit, top, left);
  if (!lit_shade) return false;
  for (int item = 1; item <= 7; ++item) {
    if (item == lit) continue;
    const auto shade = RowShade(screen, kMenuTop + item, top, left);
    if (!shade || *shade == *lit_shade) return false;
  }
  return true;
}

struct TerminalKind {
  const char* name;
  const char* term;
  std::vector<std::string> environment;
  bool colours;
};

// GoogleTest finds PrintTo through the type's namespace; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const TerminalKind& kind, std::ostream* out) {
  *out << kind.name;
}

class EveryTerminal : public ::testing::TestWithParam<TerminalKind> {};

TEST_P(EveryTerminal, MainMenuHighlightCanBeToldApartFromItsWindowAndFollowsTheKeys) {
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  SessionOptions options = CareerReaderIn(directory.Path());
  options.term = GetParam().term;
  options.extra_environment = GetParam().environment;
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText(20, 23, "Hit any key to continue..."));
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForScreen("the highlight on the first item",
                                    [](const Screen& s) { return HighlightStandsOut(s, 1); }));
  EXPECT_EQ(Colourless(session.CurrentScreen()), !GetParam().colours);
  // ESC ] opens an operating system command, the way a program would redefine the terminal's
  // colours; none may occur in the output so far.
  EXPECT_EQ(session.RawOutput().find("\x1b]"), std::string::npos) << "the palette is the user's";
  session.SendKeys(kDownKey);
  EXPECT_TRUE(session.WaitForScreen("the highlight on the second item",
                                    [](const Screen& s) { return HighlightStandsOut(s, 2); }));
  // From the second item, the first Up reaches item 1 and the next wraps past the top to the exit
  // item; Enter chooses it.
  session.SendKeys("\x1b[A\x1b[A\r");  // Exit Program
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit()->code, 0) << session.Exit()->Describe();
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

// Xterm256 and NoColor share a terminal type, so NO_COLOR alone accounts for the different
// expectation. The names become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Types, EveryTerminal,
    ::testing::Values(TerminalKind{"Xterm256", "xterm-256color", {}, true},
                      TerminalKind{"Xterm8", "xterm", {}, true},
                      TerminalKind{"Vt100WithoutColours", "vt100", {}, false},
                      TerminalKind{"LinuxConsole", "linux", {}, true},
                      TerminalKind{"Screen", "screen-256color", {}, true},
                      TerminalKind{"Tmux", "tmux-256color", {}, true},
                      TerminalKind{"NoColor", "xterm-256color", {"NO_COLOR=1"}, false}),
    [](const ::testing::TestParamInfo<TerminalKind>& test) { return test.param.name; });

struct SizeCase {
  const char* name;
  // The size reported to the program, 0 for unknown. The emulator's own size may be smaller as
  // long as it holds the screen's place: 487 + 25 rows fit in 520, and 460 + 80 columns in 560.
  int reported_rows;
  int reported_columns;
  std::vector<std::string> environment;
  int top;  // where screen row 1, column 1 lands (0-based)
  int left;
  int emulator_rows;
  int emulator_columns;
};

void PrintTo(const SizeCase& size, std::ostream* out) {
  *out << size.name;
}

class PlacedScreen : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PlacedScreen, ScreenIsPlacedSensiblyAndTheProgramRuns) {
  const SizeCase& size = GetParam();
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  SessionOptions options = CareerReaderIn(directory.Path());
  options.rows = size.emulator_rows;
  options.columns = size.emulator_columns;
  options.reported_rows = size.reported_rows;
  options.reported_columns = size.reported_columns;
  options.extra_environment = size.environment;
  PtySession session(options);
  const int top = size.top;
  const int left = size.left;
  ASSERT_TRUE(session.WaitForText(top + 20, left + 23, "Hit any key to continue..."));
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForScreen("the main menu in its place", [&](const Screen& s) {
    return HighlightStandsOut(s, 1, top, left);
  }));
  const Screen screen = session.CurrentScreen();
  // Nothing outside the screen's place.
  for (int row = 1; row <= screen.Rows(); ++row) {
    // With top 2 and left 10 on 30 x 100, rows 3 to 27 are the screen's; rows 1, 2 and 28 to 30
    // must be blank, and so must columns 1 to 10 and 91 to 100 beside it.
    const bool inside_rows = row > top && row <= top + 25;
    if (!inside_rows) {
      ASSERT_EQ(screen.RowText(row), std::string(screen.Columns(), ' ')) << "row " << row;
      continue;
    }
    ASSERT_EQ(screen.RowText(row, 1, left), std::string(left, ' ')) << "row " << row;
    const int right = left + 80;
    if (right < screen.Columns()) {
      ASSERT_EQ(screen.RowText(row, right + 1), std::string(screen.Columns() - right, ' '))
          << "row " << row;
    }
  }
  session.SendKeys(kDownKey);
  EXPECT_TRUE(session.WaitForScreen("the highlight on the second item", [&](const Screen& s) {
    return HighlightStandsOut(s, 2, top, left);
  }));
  session.SendKeys("\x1b[A\x1b[A\r");  // Exit Program
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit()->code, 0) << session.Exit()->Describe();
}

// The offsets are half the spare space, rounded down: (1000 - 25) / 2 is 487, (1000 - 80) / 2 is
// 460, and 30 x 100 gives 2 and 10. On 24 rows the screen is one row too tall, and the offset
// stays 0.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PlacedScreen,
    ::testing::Values(
        // Placed as if 1000 x 1000: the screen's centre, and no memory for the rest.
        SizeCase{"Huge32768", 32768, 32768, {}, 487, 460, 520, 560},
        SizeCase{"Huge10000", 10000, 10000, {}, 487, 460, 520, 560},
        SizeCase{"UnknownWithLinesAndColumns", 0, 0, {"LINES=30", "COLUMNS=100"}, 2, 10, 30, 100},
        SizeCase{"UnknownWithoutThem", 0, 0, {}, 0, 0, 24, 80},
        SizeCase{
            "OwnSizeWinsOverLinesAndColumns", 25, 80, {"LINES=10", "COLUMNS=70"}, 0, 0, 25, 80}),
    [](const ::testing::TestParamInfo<SizeCase>& test) { return test.param.name; });

// No key is sent until the third size, so the notice stays open and its prompt marks where each
// repaint put the screen.
TEST(Resizing, TooSmallATerminalAsksToBeEnlargedAndEveryResizeRepaintsInPlace) {
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  SessionOptions options = CareerReaderIn(directory.Path());
  options.rows = 20;
  options.columns = 70;
  PtySession session(options);
  ASSERT_TRUE(
      session.WaitForText(1, 1, "Please enlarge the terminal to 80 x 24 (it is 70 x 20 now)"));
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitForText(20, 23, "Hit any key to continue..."));
  session.Resize(30, 100);  // centred: two rows down, ten columns in
  ASSERT_TRUE(session.WaitForText(22, 33, "Hit any key to continue..."));
  EXPECT_EQ(session.CurrentScreen().RowText(1), std::string(100, ' '));
  session.SendKeys(" ");
  EXPECT_TRUE(session.WaitForScreen(
      "the main menu, centred", [](const Screen& s) { return HighlightStandsOut(s, 1, 2, 10); }));
  // One row fewer than the screen has, yet enough for the program: the menu moves back to the
  // corner, with no offset.
  session.Resize(24, 80);  // rows 1 to 24
  EXPECT_TRUE(session.WaitForScreen("the main menu on 24 rows",
                                    [](const Screen& s) { return HighlightStandsOut(s, 1); }));
  session.SendSignal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

TEST(Continuing, ContinueRepaintsTheWholeScreenAsItWas) {
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  PtySession session(CareerReaderIn(directory.Path()));
  ASSERT_TRUE(session.WaitForText(20, 23, "Hit any key to continue..."));
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForScreen("the main menu",
                                    [](const Screen& s) { return HighlightStandsOut(s, 1); }));
  const std::string before = session.CurrentScreen().Text();
  // The first drawing may hold the same erase sequence, so the search starts at the output's
  // length before the signal.
  const size_t sent = session.RawOutput().size();
  // SIGCONT reaches a handler even when the process was not stopped, so no stop is needed first.
  session.SendSignal(SIGCONT);
  // The menu was lit before the signal too, so the highlight alone could pass at once; an erase
  // sequence after `sent` shows a new painting.
  ASSERT_TRUE(session.WaitForScreen("the repaint", [&](const Screen& s) {
    return session.RawOutput().find("\x1b[2J", sent) != std::string::npos &&
           HighlightStandsOut(s, 1);
  }));
  EXPECT_EQ(session.CurrentScreen().Text(), before);
  session.SendKeys(kDownKey);
  EXPECT_TRUE(session.WaitForScreen("the next key working",
                                    [](const Screen& s) { return HighlightStandsOut(s, 2); }));
}

struct LocaleCase {
  const char* name;
  std::vector<std::string> environment;
  bool utf8;
};

void PrintTo(const LocaleCase& locale, std::ostream* out) {
  *out << locale.name;
}

class Locale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Locale, NoByteAbove127UnlessTheLocaleIsUtf8) {
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  SessionOptions options = CareerReaderIn(directory.Path());
  options.extra_environment = GetParam().environment;
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText(20, 23, "Hit any key to continue..."));
  // Kept now, because the menu and the exit change the screen before the glyphs are compared.
  const Screen notice = session.CurrentScreen();
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForScreen("the main menu",
                                    [](const Screen& s) { return HighlightStandsOut(s, 1); }));
  session.SendKeys("\x1b[A\r");
  ASSERT_TRUE(session.WaitForExit());
  const std::string output = session.RawOutput();
  // Plain char may be signed, and then no value would be above 127 without the cast.
  const bool high_byte = std::any_of(output.begin(), output.end(),
                                     [](char c) { return static_cast<unsigned char>(c) > 127; });
  // Equality tests both ways: a UTF-8 locale must also produce at least one high byte.
  EXPECT_EQ(high_byte, GetParam().utf8);
  if (GetParam().utf8) {
    EXPECT_EQ(notice.At(2, 4).text, "╓");
    EXPECT_EQ(notice.RowText(2, 73, 3), ".♦.");
  } else {
    // The frame in the terminal's line-drawing set, the diamond too.
    EXPECT_EQ(notice.At(2, 4).text, "┌");
    // These glyphs come from ASCII characters sent while the line-drawing set is selected, so they
    // appear though no byte is above 127.
    EXPECT_EQ(notice.RowText(2, 73, 3), ".◆.");
  }
}

// In the last case the UTF-8 in the locale's name is expected to be enough, even where the system
// has no such locale.
INSTANTIATE_TEST_SUITE_P(
    Locales, Locale,
    ::testing::Values(LocaleCase{"C", {"LANG=C"}, false},
                      LocaleCase{"Posix", {"LC_ALL=POSIX"}, false},
                      LocaleCase{"Latin1", {"LANG=de_DE.ISO-8859-1"}, false},
                      LocaleCase{"MissingUtf8Locale", {"LANG=xx_XX.UTF-8"}, true}),
    [](const ::testing::TestParamInfo<LocaleCase>& test) { return test.param.name; });

}  // namespace
}  // namespace e2e
