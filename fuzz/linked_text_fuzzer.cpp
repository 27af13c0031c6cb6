// Feeds arbitrary bytes to the page's text linker and checks what any resume's text may rely on:
// the output is the input exactly, once its links are taken out and its character references
// read back; the only markup is <a href="..."> and </a>, in pairs; and every href is an address
// of one of the three kinds, with nothing in it that could end its attribute.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "publish/index_page.h"

namespace {

constexpr std::string_view kOpen = "<a href=\"";
constexpr std::string_view kClose = "</a>";

// The text back from its escaped form; a '&' that begins no reference of the five is a fault.
std::string Unescaped(std::string_view html) {
  static constexpr std::pair<std::string_view, char> kReferences[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::string out;
  for (size_t at = 0; at < html.size();) {
    if (html[at] == '<' || html[at] == '>' || html[at] == '"') std::abort();
    if (html[at] != '&') {
      out.push_back(html[at++]);
      continue;
    }
    bool known = false;
    for (const auto& [reference, character] : kReferences) {
      if (html.substr(at).starts_with(reference)) {
        out.push_back(character);
        at += reference.size();
        known = true;
        break;
      }
    }
    if (!known) std::abort();
  }
  return out;
}

bool SafeHref(std::string_view href) {
  const std::string text = Unescaped(href);
  std::string scheme = text.substr(0, 8);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!text.starts_with("mailto:") && !text.starts_with("tel:") &&
      !scheme.starts_with("https://") && !scheme.starts_with("http://"))
    return false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte >= 0x7F || c == '<' || c == '>' || c == '"' || c == '\\' || c == '`')
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string html = publish::LinkedText(text);
  std::string plain;
  for (size_t at = 0; at < html.size();) {
    const size_t open = html.find('<', at);
    plain += Unescaped(std::string_view(html).substr(at, open - at));
    if (open == std::string::npos) break;
    if (!std::string_view(html).substr(open).starts_with(kOpen)) std::abort();
    const size_t href_end = html.find("\">", open + kOpen.size());
    if (href_end == std::string::npos) std::abort();
    if (!SafeHref(
            std::string_view(html).substr(open + kOpen.size(), href_end - open - kOpen.size())))
      std::abort();
    const size_t close = html.find(kClose, href_end);
    if (close == std::string::npos) std::abort();
    plain += Unescaped(std::string_view(html).substr(href_end + 2, close - href_end - 2));
    at = close + kClose.size();
  }
  if (plain != text) std::abort();
  return 0;
}
