// The browser reads the whole file into its fixed table on entry, then redraws one fixed page at
// a time through the console while a key loop moves the text cursor and turns the pages.
#include "browser/resume_browser.h"

#include <algorithm>

#include "resume/resume_file.h"
#include "resume/section_layout.h"

namespace browser {
namespace {

constexpr int16_t kForeground = 15;  // bright white on magenta, whatever the configured colours
constexpr int16_t kBackground = 5;

constexpr int16_t kFirstTextRow = 3;
constexpr int16_t kLastTextRow = 17;
constexpr int16_t kTextColumn = resume::kWholeResumeTextColumn;
// The arrow keys keep the cursor one column right of where the lines start.
constexpr int16_t kFirstCursorColumn = 4;
constexpr int16_t kLastCursorColumn = 76;
constexpr int16_t kHomeRow = 2;
constexpr int16_t kEndRow = 20;

struct Page {
  int16_t first_line;
  int16_t last_line;
  std::string_view status;
};

// Fixed whatever the file holds; line 64 is read but lies on no page.
constexpr int16_t kPageCount = resume::kWholeResumePageCount;
constexpr int16_t kPageLines = kLastTextRow - kFirstTextRow + 1;
constexpr std::array<Page, kPageCount> kPages{{
    {1, 15, "Top of File - PgDn"},
    {16, 30, "PgUp or PgDn"},
    {31, 45, "PgUp or PgDn"},
    {46, 60, "PgUp or PgDn"},
    {61, static_cast<int16_t>(resume::kWholeResumeShownLines), "Bottom of File - PgUp"},
}};
static_assert(std::all_of(kPages.begin(), kPages.end(), [](const Page& page) {
  return page.last_line >= page.first_line && page.last_line - page.first_line < kPageLines &&
         page.last_line <= resume::kResumeLineCount;
}));

// Frame glyphs as code page 437 bytes.
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr std::string_view kTitlePiece =
    "\xB2\xB1\xB1\xB0\xB0  Display Resume \xB0\xB0\xB1\xB1\xB2\xDB";
// The title's words, as the page says them.
constexpr std::string_view kTitleWords = kTitlePiece.substr(7, 14);
static_assert(kTitleWords == "Display Resume");

constexpr int kFrameWidth = 79;
constexpr int kLinesBeforeTitle = 23;
constexpr int kSideLines = 19;
// The frame's inside ends where the right border begins.
static_assert(kTextColumn + resume::kWholeResumeLineWidth == kFrameWidth);

constexpr std::array<char, kFrameWidth> kTopBorder = [] {
  std::array<char, kFrameWidth> row{};
  row.fill(kHorizontal);
  row.front() = '\xDA';
  row.back() = '\xBF';
  std::copy(kTitlePiece.begin(), kTitlePiece.end(), row.begin() + 1 + kLinesBeforeTitle);
  return row;
}();

constexpr std::array<char, kFrameWidth> kSideLine = [] {
  std::array<char, kFrameWidth> row{};
  row.fill(' ');
  row.front() = kVertical;
  row.back() = kVertical;
  return row;
}();

// One column wider than the rest: it ends with a space in column 80.
constexpr std::array<char, kFrameWidth + 1> kBottomBorder = [] {
  std::array<char, kFrameWidth + 1> row{};
  row.fill(kHorizontal);
  row[0] = '\xC0';
  row[kFrameWidth - 1] = '\xD9';
  row[kFrameWidth] = ' ';
  return row;
}();

constexpr std::string_view kHelpBar = "HelpMsg[                      ]";
constexpr std::string_view kLeaveText = "F10  Main Menu";
constexpr int16_t kHelpRow = 23;
constexpr int16_t kHelpColumn = 3;
constexpr int16_t kStatusColumn = 12;
constexpr int16_t kLeaveColumn = 40;

std::string_view View(const auto& row) {
  return {row.data(), row.size()};
}

}  // namespace

ResumeBrowser::ResumeBrowser(pc::DosFiles& files, console::Console& console)
    : files_(files), console_(console) {
  // Reading a line into its entry then never allocates, however often the browser is entered.
  resume::ReserveResumeLines(lines_);
}

void ResumeBrowser::BrowseResume() {
  console_.Clear();
  console_.SetColor(kForeground, kBackground);
  files_.CloseAll();
  resume::ReadResumeLines(resume::OpenResumeFile(files_, resume::kWholeResumeFile), lines_);
  cursor_row_ = kFirstTextRow;
  cursor_column_ = kTextColumn;
  page_ = 1;
  ShowResumePage();
  RunKeyLoop();
  Leave();
}

// The cursor is placed before the keyboard is asked, because the keyboard blocks while no key
// is waiting: the screen shown during that wait then has the cursor where the keys left it.
void ResumeBrowser::RunKeyLoop() {
  for (;;) {
    console_.PlaceCursor(cursor_row_, cursor_column_, true);
    TellPage();
    const console::Input input = console_.ReadInputBlocking();
    if (input.key.IsExtended(pc::kScanF10)) return;
    // The wheel, and a swipe, turn the pages as PgUp and PgDn do.
    if (input.IsPointer(pc::PointerAction::kWheelUp)) TurnPage(-1);
    if (input.IsPointer(pc::PointerAction::kWheelDown)) TurnPage(+1);
    ActOnKey(input.key);
  }
}

void ResumeBrowser::TellPage() {
  const Page& page = kPages[page_ - 1];
  std::array<std::string_view, kPageLines> lines{};
  const size_t shown =
      static_cast<size_t>(page.last_line) - static_cast<size_t>(page.first_line) + 1;
  for (size_t i = 0; i < shown; ++i) lines[i] = lines_[static_cast<size_t>(page.first_line) + i];
  console_.Pc().narrator.Tell(
      {pc::Wait::kResumePage, kTitleWords, std::span(lines.data(), shown), page_, kPageCount});
}

void ResumeBrowser::ActOnKey(const console::KeyPress& key) {
  if (key.IsCharacter(pc::kEnter)) {
    cursor_column_ = kTextColumn;
    StepForward(cursor_row_, kLastTextRow);
    return;
  }
  if (!key.Extended()) return;
  switch (key.second) {
    case pc::kScanPgUp:
      TurnPage(-1);
      break;
    case pc::kScanPgDn:
      TurnPage(+1);
      break;
    case pc::kScanHome:
      cursor_row_ = kHomeRow;
      cursor_column_ = kTextColumn;
      break;
    case pc::kScanEnd:
      cursor_row_ = kEndRow;
      cursor_column_ = kLastCursorColumn;
      break;
    case pc::kScanLeft:
      StepBack(cursor_column_, kFirstCursorColumn);
      break;
    case pc::kScanRight:
      StepForward(cursor_column_, kLastCursorColumn);
      break;
    case pc::kScanUp:
      StepBack(cursor_row_, kFirstTextRow);
      break;
    case pc::kScanDown:
      StepForward(cursor_row_, kLastTextRow);
      break;
    default:
      break;
  }
}

// The page is redrawn even when it stays the same at either end.
void ResumeBrowser::TurnPage(int16_t step) {
  page_ = std::clamp<int16_t>(static_cast<int16_t>(page_ + step), 1, kPageCount);
  ShowResumePage();
}

void ResumeBrowser::StepBack(int16_t& position, int16_t lowest) {
  --position;
  if (position < lowest) {
    Bell();
    position = lowest;
  }
}

void ResumeBrowser::StepForward(int16_t& position, int16_t highest) {
  ++position;
  if (position > highest) {
    Bell();
    position = highest;
  }
}

void ResumeBrowser::Bell() {
  console_.WriteLine("\a");
}

void ResumeBrowser::Leave() {
  console_.Clear();
  files_.CloseAll();
  // Emptied, not dropped, so the storage reserved for every entry stays.
  for (std::string& line : lines_) line.clear();
}

void ResumeBrowser::ShowResumePage() {
  const Page& page = kPages[page_ - 1];
  console_.Clear();
  DrawBrowserFrame();
  int16_t row = kFirstTextRow;
  for (int16_t line = page.first_line; line <= page.last_line; ++line, ++row) {
    console_.PlaceCursor(row, kTextColumn, true);
    // As it stands: a line wider than the frame runs over the border and on to the next row.
    console_.WriteLine(lines_[line]);
  }
}

void ResumeBrowser::DrawBrowserFrame() {
  console_.SetColor(kForeground, kBackground);
  // The clear before it left the cursor at row 1, column 1.
  console_.WriteLine(View(kTopBorder));
  for (int side = 0; side < kSideLines; ++side) console_.WriteLine(View(kSideLine));
  console_.WriteLine(View(kBottomBorder));
  console_.PlaceCursor(kHelpRow, kHelpColumn, true);
  console_.WriteLine(kHelpBar);
  console_.PlaceCursor(kHelpRow, kStatusColumn, true);
  console_.WriteLine(kPages[page_ - 1].status);
  console_.PlaceCursor(kHelpRow, kLeaveColumn, true);
  console_.WriteLine(kLeaveText);
  console_.SetColor(kForeground, kBackground);
}

}  // namespace browser
