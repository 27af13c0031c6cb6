// Screens that unit and end-to-end tests both expect, written once: the backdrop, the start-up
// notice and the resume browser's frame, as pictures in the format of screen_picture.h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

inline constexpr std::string_view kBackdropPattern =
    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.";

// The backdrop's glyphs: the pattern on rows 2, 6, 10, 14, 18 and 22, every other row blank.
std::string BackdropPicture();
// The backdrop with `rows` in place of its own from `first_row` on: a window over it.
std::string BackdropWithRows(int first_row, std::initializer_list<std::string_view> rows);
// The backdrop after a line written at its cursor, row 24, has scrolled rows 1 to 24 up by one:
// the pattern on rows 1, 5, 9, 13, 17 and 21 and `line` on row 23.
std::string ScrolledBackdropPicture(std::string_view line);

// Attribute legend of the start-up notice and the information screens: 'm' for the backdrop's
// bright white on magenta, 'w' for the window's bright white on cyan, 's' for the black shadow.
inline const std::map<uint8_t, char> kInfoScreenLegend{{0x5F, 'm'}, {0x3F, 'w'}, {0x00, 's'}};

// The start-up notice over the backdrop, waiting for its key.
std::string StartupNoticePicture();
std::string StartupNoticeAttributes();  // by kInfoScreenLegend

// The resume browser's frame, which fills the screen down to row 21.
inline constexpr std::string_view kBrowserTop =
    "┌───────────────────────▓▒▒░░  Display Resume ░░▒▒▓█──────────────────────────┐";
inline constexpr std::string_view kBrowserSide =
    "│                                                                             │";
inline constexpr std::string_view kBrowserBottom =
    "└─────────────────────────────────────────────────────────────────────────────┘ ";
inline constexpr std::string_view kFirstPageHelp =
    "  HelpMsg[ Top of File - PgDn   ]      F10  Main Menu";
inline constexpr std::string_view kMiddlePageHelp =
    "  HelpMsg[ PgUp or PgDn         ]      F10  Main Menu";
inline constexpr std::string_view kLastPageHelp =
    "  HelpMsg[ Bottom of File - PgUp]      F10  Main Menu";

// A row of the browser's frame with `text` written from column 3.
std::string BrowserRow(std::string_view text);
// The browser's screen: `shown` are the texts of rows 3 onward, the rest of the frame is empty,
// and `help` stands on row 23.
std::string BrowserScreen(std::string_view help, const std::vector<std::string>& shown);

}  // namespace testing_support
