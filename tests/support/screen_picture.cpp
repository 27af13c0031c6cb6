/*
 * Turns the emulated screen into text that tests can compare, and builds the expected text in the
 * same shape. Both sides end every row with a newline and count width in glyphs, not bytes, so
 * plain string equality decides a match. SamePicture splits the two strings into lines again only
 * when they differ, to print them side by side.
 */
#include "support/screen_picture.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "pc/code_page_437.h"

namespace testing_support {
namespace {

// A newline at the end of the text yields no extra empty line, so Joined restores a picture
// exactly after Lines has split it.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx): a three-byte glyph
// such as E2 94 80 adds one.
size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// One picture line: `row` padded with spaces to 80 glyphs, without its '\n'.
std::string PaddedRow(std::string_view row) {
  // A row longer than 80 glyphs is kept whole rather than cut, so it shows up as a difference.
  std::string text(row);
  for (size_t length = Utf8Length(row); length < pc::kScreenColumns; ++length) text.push_back(' ');
  return text;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

std::string RowText(const pc::VideoAdapter& video, int row, int column, int length) {
  std::string text;
  // Columns count from 1 and the range is clipped at the right edge: column 75 with length 10
  // gives the six cells 75 to 80.
  for (int c = column; c < column + length && c <= pc::kScreenColumns; ++c) {
    pc::AppendUtf8(text, pc::Cp437ToUnicode(video.CharAt(row, c)));
  }
  return text;
}

std::string ScreenText(const pc::VideoAdapter& video) {
  std::string text;
  for (int row = 1; row <= pc::kScreenRows; ++row) text += RowText(video, row) + "\n";
  return text;
}

std::string AttributePicture(const pc::VideoAdapter& video, const std::map<uint8_t, char>& legend) {
  std::string text;
  for (int row = 1; row <= pc::kScreenRows; ++row) {
    for (int column = 1; column <= pc::kScreenColumns; ++column) {
      const auto found = legend.find(video.AttrAt(row, column));
      text.push_back(found == legend.end() ? '?' : found->second);
    }
    text.push_back('\n');
  }
  return text;
}

std::string Picture(std::initializer_list<std::string_view> rows) {
  return PictureOfRows(std::vector<std::string>(rows.begin(), rows.end()));
}

std::string PictureOfRows(const std::vector<std::string>& rows) {
  std::vector<std::string> lines;
  lines.reserve(std::max(rows.size(), static_cast<size_t>(pc::kScreenRows)));
  // Rows beyond the 25th are kept too, so an expected picture that is too tall cannot match a
  // screen.
  for (const std::string& row : rows) lines.push_back(PaddedRow(row));
  while (lines.size() < pc::kScreenRows) lines.push_back(PaddedRow(""));
  return Joined(lines);
}

std::string FilledPicture(char cell) {
  return Joined(std::vector<std::string>(pc::kScreenRows, std::string(pc::kScreenColumns, cell)));
}

std::string ReplaceRows(std::string_view picture, int first_row,
                        std::initializer_list<std::string_view> rows) {
  std::vector<std::string> lines = Lines(std::string(picture));
  // Row 1 is index 0; a first_row of 0 wraps to the largest size_t, which at() rejects as well.
  size_t index = static_cast<size_t>(first_row - 1);
  // at() so that a row past the picture's end fails the test instead of writing out of bounds.
  for (const std::string_view row : rows) lines.at(index++) = PaddedRow(row);
  return Joined(lines);
}

std::vector<uint8_t> PageBytes(const pc::VideoAdapter& video) {
  std::vector<uint8_t> bytes;
  for (int row = 1; row <= pc::kScreenRows; ++row) {
    for (int column = 1; column <= pc::kScreenColumns; ++column) {
      // Two bytes a cell, row by row: the character at row 2, column 1 is at index 160, its
      // attribute at 161.
      bytes.push_back(video.CharAt(row, column));
      bytes.push_back(video.AttrAt(row, column));
    }
  }
  return bytes;
}

void FillWithDots(pc::VideoAdapter& video) {
  for (int row = 1; row <= pc::kScreenRows; ++row) {
    for (int column = 1; column <= pc::kScreenColumns; ++column)
      video.SetCell(row, column, '.', 0x07);
  }
}

::testing::AssertionResult SamePicture(const char* expected_expr, const char* actual_expr,
                                       const std::string& expected, const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  const std::vector<std::string> left = Lines(expected);
  const std::vector<std::string> right = Lines(actual);
  std::ostringstream out;
  out << "Screens differ: " << expected_expr << " (left) vs " << actual_expr << " (right)\n";
  // Runs to the end of the longer picture; a line that one side lacks is shown as empty.
  for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const std::string l = i < left.size() ? left[i] : "";
    const std::string r = i < right.size() ? right[i] : "";
    out << (l == r ? "  " : "! ") << (i + 1 < 10 ? " " : "") << i + 1 << " |" << l;
    // Pads by glyphs so that the right-hand picture stays aligned when the left line is short or
    // holds multi-byte characters.
    for (size_t pad = Utf8Length(l); pad < pc::kScreenColumns; ++pad) out << ' ';
    out << "| |" << r << "|\n";
  }
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace testing_support
