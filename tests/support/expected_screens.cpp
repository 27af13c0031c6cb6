/*
 * Builds the screens that tests compare with what a program shows, as text with one string for
 * each row from row 1 down. The backdrop is the base: a window is laid over it by replacing rows,
 * while its scrolled form and the start-up notice are written out in full, the notice with a
 * second picture for its colours. The browser's screen is put together from frame rows, padded
 * texts and a help line. The functions keep no state, so tests can call them in any order.
 */
#include "support/expected_screens.h"

#include "support/screen_picture.h"

namespace testing_support {

// The pattern returns on every fourth row, so the blank strings between are what places it: one
// more or one fewer moves every pattern row below.
std::string BackdropPicture() {
  return Picture({"", kBackdropPattern, "", "", "", kBackdropPattern, "", "",
                  "", kBackdropPattern, "", "", "", kBackdropPattern, "", "",
                  "", kBackdropPattern, "", "", "", kBackdropPattern});
}

std::string BackdropWithRows(int first_row, std::initializer_list<std::string_view> rows) {
  return ReplaceRows(BackdropPicture(), first_row, rows);
}

// Each pattern row stands one higher than in BackdropPicture: row 2 becomes 1 and row 22 becomes
// 21. The blank string before the line is old row 23, and the line has to stay the 23rd string.
std::string ScrolledBackdropPicture(std::string_view line) {
  return Picture({kBackdropPattern, "", "", "", kBackdropPattern, "", "",  "",
                  kBackdropPattern, "", "", "", kBackdropPattern, "", "",  "",
                  kBackdropPattern, "", "", "", kBackdropPattern, "", line});
}

// The window takes rows 2 to 21 and columns 4 to 68, so only the last diamond of a pattern row, in
// columns 73 to 75, shows beside it. On row 22, below the window, the other diamonds are blank
// too, because the shadow lies over them. The backdrop is written into these strings, so a change
// to kBackdropPattern has to be repeated here.
std::string StartupNoticePicture() {
  return Picture({
      "",
      "   ╓─Quilx  ───────────────────────────────────────────────────────╖    .♦.",
      "   ║                                                               ║",
      "   ║                                                               ║",
      "   ║             Pelorin - Vitae Works Viewer ver 1.0              ║",
      "   ║        This program is the property of Quilx Software.        ║    .♦.",
      "   ║                     All rights reserved.                      ║",
      "   ║                                                               ║",
      "   ║                                                               ║",
      "   ║   You may copy this program and give it away together with    ║    .♦.",
      "   ║   the resume files it shows, as long as nothing is changed    ║",
      "   ║     and no fee is charged for it. Any other use needs the     ║",
      "   ║             written permission of Quilx Software.             ║",
      "   ║                                                               ║    .♦.",
      "   ║   This program is provided as it is, without any warranty.    ║",
      "   ║   Quilx Software is not liable for any loss or damage that    ║",
      "   ║   comes from its use. The contents of a resume are the sole   ║",
      "   ║         responsibility of the person who wrote them.          ║    .♦.",
      "   ║                                                               ║",
      "   ║                  Hit any key to continue...                   ║",
      "   ╙─ Quilx / Vitae Works Viewer───────────────────────────────────╜",
      "                                                                        .♦.",
  });
}

// The shadow is as wide as the window, 65 columns, but lies two columns to the left and one row
// lower. So row 2 has none, rows 3 to 21 show it in columns 2 and 3, and row 22 shows its whole
// width, columns 2 to 66.
std::string StartupNoticeAttributes() {
  return Picture({
      "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
      "mmmwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwmmmmmmmmmmmm",
      "msssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssmmmmmmmmmmmmmm",
      "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
      "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
      "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
  });
}

std::string BrowserRow(std::string_view text) {
  std::string row = "│ " + std::string(text);
  // Text and padding share 76 columns, which puts the closing bar in column 79: a text of 6 bytes
  // gets 70 spaces. size() counts bytes, so the text needs one byte per column and at most 76 of
  // them; beyond that the unsigned difference wraps and append throws std::length_error.
  row.append(76 - text.size(), ' ');
  return row + "│";
}

std::string BrowserScreen(std::string_view help, const std::vector<std::string>& shown) {
  std::vector<std::string> rows{std::string(kBrowserTop)};
  rows.push_back(std::string(kBrowserSide));
  // Two frame rows are in already, so the first text lands on row 3. There is room for 18 texts:
  // with 5, the loop below adds 13 empty rows to reach row 20. A nineteenth would push the bottom
  // edge and the help line down.
  for (const std::string& text : shown) rows.push_back(BrowserRow(text));
  while (rows.size() < 20) rows.push_back(std::string(kBrowserSide));
  rows.push_back(std::string(kBrowserBottom));
  // Keeps row 22 empty, so that the help line falls on row 23.
  rows.push_back("");
  rows.push_back(std::string(help));
  return PictureOfRows(rows);
}

}  // namespace testing_support
