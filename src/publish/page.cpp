/*
 * Escapes text for HTML and fills a page template in one pass from left to right. FilledTemplate
 * inserts values unchanged, so text has to go through HtmlEscaped beforehand, and only once: a
 * second pass would escape the ampersands of the first.
 */
#include "publish/page.h"

#include <algorithm>

namespace publish {

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string FilledTemplate(std::string_view page, std::span<const Placeholder> values) {
  constexpr std::string_view kOpen = "{{";
  constexpr std::string_view kClose = "}}";
  std::string out;
  out.reserve(page.size());
  size_t at = 0;
  for (size_t open = page.find(kOpen); open != std::string_view::npos;
       open = page.find(kOpen, at)) {
    const size_t close = page.find(kClose, open + kOpen.size());
    // An opening pair that is never closed counts as ordinary text; the final append copies it
    // with the rest of the page.
    if (close == std::string_view::npos) break;
    const std::string_view name = page.substr(open + kOpen.size(), close - open - kOpen.size());
    const auto value = std::find_if(values.begin(), values.end(),
                                    [&](const Placeholder& p) { return p.name == name; });
    if (value == values.end())
      throw TemplateError("the page template has a placeholder {{" + std::string(name) +
                          "}} that career-publish does not fill");
    out.append(page.substr(at, open - at)).append(value->value);
    // The search goes on in the template behind the closing braces, so braces inside an inserted
    // value are never taken for a placeholder.
    at = close + kClose.size();
  }
  out.append(page.substr(at));
  return out;
}

}  // namespace publish
