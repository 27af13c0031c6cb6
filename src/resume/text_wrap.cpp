/*
 * Wraps text greedily, word by word, in a single loop that serves both `WrapWords` overloads and
 * `CutToWidth`.
 */
#include "resume/text_wrap.h"

#include <cstdint>

namespace resume {

std::vector<std::string> WrapWords(std::string_view text, size_t width) {
  size_t all_lines = 0;
  return WrapWords(text, width, SIZE_MAX, all_lines);
}

std::vector<std::string> WrapWords(std::string_view text, size_t width, size_t most_lines,
                                   size_t& all_lines) {
  std::vector<std::string> lines;
  all_lines = 0;
  // With no width the loop that splits long words would remove nothing and never end.
  if (width == 0) return lines;
  // Lines past `most_lines` are only counted, so a long text costs no more than what is kept.
  auto add = [&](std::string_view line) {
    if (all_lines++ < most_lines) lines.emplace_back(line);
  };
  std::string line;
  for (size_t at = 0; at < text.size();) {
    const size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(text.find(' ', start), text.size());
    std::string_view word = text.substr(start, end - start);
    at = end;
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line.push_back(' ');
      line.append(word);
      continue;
    }
    if (!line.empty()) add(line);
    // At width 3 "abcdefgh" gives "abc" and "def"; the rest, "gh", becomes the current line, which
    // later words may still join.
    while (word.size() > width) {
      add(word.substr(0, width));
      word.remove_prefix(width);
    }
    line.assign(word);
  }
  if (!line.empty()) add(line);
  return lines;
}

std::string CutToWidth(std::string_view text, size_t width, bool& cut) {
  size_t all_lines = 0;
  // One line is kept but all are counted, so a count above 1 means text was left out.
  std::vector<std::string> lines = WrapWords(text, width, 1, all_lines);
  cut = all_lines > 1;
  return lines.empty() ? std::string() : std::move(lines.front());
}

}  // namespace resume
