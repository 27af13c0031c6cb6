#include "resume/text_wrap.h"

namespace resume {
namespace {

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (size_t at = 0; at < text.size();) {
    const size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(text.find(' ', start), text.size());
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

}  // namespace

std::vector<std::string> WrapWords(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  if (width == 0) return lines;
  std::string line;
  for (std::string_view word : Words(text)) {
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line.push_back(' ');
      line.append(word);
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    line.clear();
    while (word.size() > width) {
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
    }
    line.assign(word);
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string CutToWidth(std::string_view text, size_t width, bool& cut) {
  std::vector<std::string> lines = WrapWords(text, width);
  cut = lines.size() > 1;
  return lines.empty() ? std::string() : std::move(lines.front());
}

}  // namespace resume
