#include "support/screen_picture.h"

#include <sstream>
#include <vector>

#include "pc/code_page_437.h"

namespace testing_support {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

std::string RowText(const pc::VideoAdapter& video, int row, int column, int length) {
  std::string text;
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
  std::string text;
  int count = 0;
  for (std::string_view row : rows) {
    text += row;
    for (size_t length = Utf8Length(row); length < pc::kScreenColumns; ++length)
      text.push_back(' ');
    text.push_back('\n');
    ++count;
  }
  for (; count < pc::kScreenRows; ++count) text += std::string(pc::kScreenColumns, ' ') + "\n";
  return text;
}

::testing::AssertionResult SamePicture(const char* expected_expr, const char* actual_expr,
                                       const std::string& expected, const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  const std::vector<std::string> left = Lines(expected);
  const std::vector<std::string> right = Lines(actual);
  std::ostringstream out;
  out << "Screens differ: " << expected_expr << " (left) vs " << actual_expr << " (right)\n";
  for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const std::string l = i < left.size() ? left[i] : "";
    const std::string r = i < right.size() ? right[i] : "";
    out << (l == r ? "  " : "! ") << (i + 1 < 10 ? " " : "") << i + 1 << " |" << l;
    for (size_t pad = Utf8Length(l); pad < pc::kScreenColumns; ++pad) out << ' ';
    out << "| |" << r << "|\n";
  }
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace testing_support
