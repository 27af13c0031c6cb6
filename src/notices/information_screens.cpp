// Each information screen is one growing window with a caption and a table of centred lines,
// closed by any key; the tables hold the window row of every line.
#include "notices/information_screens.h"

#include <array>
#include <span>

namespace notices {
namespace {

struct TextLine {
  int16_t row;  // counted from the window's top border line
  std::string_view text;
};

struct ScreenLayout {
  int16_t top, left, height, width;
};

constexpr ScreenLayout kHelpLayout{2, 4, 18, 74};
constexpr ScreenLayout kNoticeLayout{2, 4, 20, 65};

constexpr std::string_view kHelpCaption = "Quilx Career Reader";
constexpr std::string_view kMakerCaption = "About Quilx";
constexpr std::string_view kNoticeCaption = "Quilx  ";

constexpr TextLine kContinue{15, "Hit any key to continue"};
// The maker's mailing address stands on the same rows of the help and maker screens.
constexpr std::array<TextLine, 3> kMakerAddress{{
    {11, "   Quilx Software"},
    {12, "   100 Main Street"},
    {13, "   Anytown, NY 10001"},
}};

constexpr std::array<TextLine, 8> kHelpText{{
    {2, "With the cursor keys select an option from"},
    {3, "the Career Reader Menus.  The resume can be viewed"},
    {4, "by section, browed in its entirity or printed."},
    {5, "All of these options are available on the Main Menu."},
    {6, "A selection to exit to DOS is also available."},
    {7, "I like to hear from users with ideas on how to make"},
    {8, "Career Reader a better program.  I can be contacted"},
    {9, "by mail at :"},
}};

constexpr std::array<TextLine, 8> kMakerText{{
    {2, "Quilx is a small software shop that writes plain,"},
    {3, "dependable programs for the personal computer."},
    {4, "Career Reader lets a job seeker hand out a resume on a diskette"},
    {5, "that any PC can show, section by section, without a word processor."},
    {6, "The resume lives in small text files that you prepare with"},
    {7, "any editor; Career Reader only reads them and never changes them."},
    {8, "Comments, ideas and reports of problems are always welcome,"},
    {9, "by mail to the address below."},
}};

constexpr std::array<TextLine, 12> kNoticeText{{
    {3, "Pelorin - Vitae Works Viewer ver 1.0"},
    {4, "This program is the property of Quilx Software."},
    {5, "All rights reserved."},
    {8, "You may copy this program and give it away together with"},
    {9, "the resume files it shows, as long as nothing is changed"},
    {10, "and no fee is charged for it. Any other use needs the"},
    {11, "written permission of Quilx Software."},
    {13, "This program is provided as it is, without any warranty."},
    {14, "Quilx Software is not liable for any loss or damage that"},
    {15, "comes from its use. The contents of a resume are the sole"},
    {16, "responsibility of the person who wrote them."},
    {18, "Hit any key to continue..."},
}};

void OpenScreenWindow(window::WindowStack& windows, const ScreenLayout& layout,
                      std::string_view caption) {
  window::OpenInformationWindow(windows, layout.top, layout.left, layout.height, layout.width,
                                caption);
}

void WriteLines(window::WindowStack& windows, std::span<const TextLine> lines) {
  for (const TextLine& line : lines) windows.CenterLine(line.row, line.text);
}

// A key typed while the window grew is already waiting and closes it at once.
void CloseOnAnyKey(window::WindowStack& windows) {
  windows.WaitForAnyKey();
  windows.CloseWindow();
}

// The help and maker screens share their window, the maker's address and the closing prompt.
void ShowWithMakerAddress(window::WindowStack& windows, std::string_view caption,
                          std::span<const TextLine> text) {
  OpenScreenWindow(windows, kHelpLayout, caption);
  WriteLines(windows, text);
  WriteLines(windows, kMakerAddress);
  windows.CenterLine(kContinue.row, kContinue.text);
  CloseOnAnyKey(windows);
}

}  // namespace

void ShowHelp(window::WindowStack& windows) {
  ShowWithMakerAddress(windows, kHelpCaption, kHelpText);
}

void ShowMakerInfo(window::WindowStack& windows) {
  ShowWithMakerAddress(windows, kMakerCaption, kMakerText);
}

void ShowStartupNotice(window::WindowStack& windows, console::Console& console) {
  console::PaintBackground(console);
  OpenScreenWindow(windows, kNoticeLayout, kNoticeCaption);
  WriteLines(windows, kNoticeText);
  CloseOnAnyKey(windows);
}

}  // namespace notices
