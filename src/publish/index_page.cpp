#include "publish/index_page.h"

#include <algorithm>
#include <cstddef>

#include "publish/screen_image.h"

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
    if (close == std::string_view::npos) break;
    const std::string_view name = page.substr(open + kOpen.size(), close - open - kOpen.size());
    const auto value = std::find_if(values.begin(), values.end(),
                                    [&](const Placeholder& p) { return p.name == name; });
    if (value == values.end())
      throw TemplateError("the page template has a placeholder {{" + std::string(name) +
                          "}} that career-publish does not fill");
    out.append(page.substr(at, open - at)).append(value->value);
    at = close + kClose.size();
  }
  out.append(page.substr(at));
  return out;
}

namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAsciiAlnum(char c) {
  return IsAsciiLetter(c) || IsDigit(c);
}
bool IsIn(char c, std::string_view set) {
  return set.find(c) != std::string_view::npos;
}
// A byte of a letter outside ASCII counts as part of a word, so no link starts or ends inside one.
bool IsWordByte(char c) {
  return IsAsciiAlnum(c) || static_cast<unsigned char>(c) >= 0x80;
}
bool IsHostChar(char c) {
  return IsAsciiAlnum(c) || c == '-' || c == '.';
}
// What a web address may hold past its host, as written in text: no space, quote, angle
// bracket or character outside ASCII, so an href built from it needs nothing but escaping.
bool IsUrlChar(char c) {
  return IsAsciiAlnum(c) || IsIn(c, "-._~:/?#[]@!$&'()*+,;=%");
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

struct Link {
  size_t end = 0;  // of the linked text
  std::string href;
};

// A host of labels joined by dots, the last of letters alone; `lower_case_top` asks for a
// lower-case last label, the sign of an address written without "www." or a scheme.
bool IsHostName(std::string_view host, bool lower_case_top) {
  const size_t dot = host.rfind('.');
  if (dot == std::string_view::npos || host.front() == '.' || host.front() == '-') return false;
  if (host.find("..") != std::string_view::npos) return false;
  const std::string_view top = host.substr(dot + 1);
  if (top.size() < 2) return false;
  return std::all_of(top.begin(), top.end(), [&](char c) {
    return lower_case_top ? (c >= 'a' && c <= 'z') : IsAsciiLetter(c);
  });
}

// Where a web address ends: a sentence's closing punctuation, and a closing parenthesis the
// address did not open, belong to the text around it.
size_t UrlEnd(std::string_view text, size_t from) {
  size_t end = from;
  while (end < text.size() && IsUrlChar(text[end])) ++end;
  for (;;) {
    if (end == from) return end;
    const char last = text[end - 1];
    if (IsIn(last, ".,;:!?'")) {
      --end;
      continue;
    }
    if (last == ')') {
      const std::string_view url = text.substr(from, end - from);
      if (std::count(url.begin(), url.end(), '(') < std::count(url.begin(), url.end(), ')')) {
        --end;
        continue;
      }
    }
    return end;
  }
}

std::optional<Link> WebAddressAt(std::string_view text, size_t at) {
  const std::string_view rest = text.substr(at);
  size_t host_start = 0;
  bool scheme = false;
  if (StartsWithNoCase(rest, "https://")) {
    host_start = 8;
    scheme = true;
  } else if (StartsWithNoCase(rest, "http://")) {
    host_start = 7;
    scheme = true;
  }
  size_t host_end = host_start;
  while (host_end < rest.size() && IsHostChar(rest[host_end])) ++host_end;
  while (host_end > host_start && rest[host_end - 1] == '.') --host_end;
  const std::string_view host = rest.substr(host_start, host_end - host_start);
  if (host.empty()) return std::nullopt;
  const bool www = !scheme && StartsWithNoCase(host, "www.");
  // Written bare, only a lower-case host followed by a path reads as an address for certain
  // ("github.com/name"); "Node.js" or "B.Sc." do not.
  const bool bare = !scheme && !www;
  if (!IsHostName(host, bare)) return std::nullopt;
  if (bare && (host_end >= rest.size() || rest[host_end] != '/')) return std::nullopt;
  const size_t end = UrlEnd(rest, host_end);
  if (host_end < rest.size() && IsWordByte(rest[host_end]) && end == host_end) return std::nullopt;
  const std::string_view written = rest.substr(0, end);
  return Link{at + end, scheme ? std::string(written) : "https://" + std::string(written)};
}

std::optional<Link> EmailAddressAt(std::string_view text, size_t at) {
  size_t local_end = at;
  while (local_end < text.size() &&
         (IsAsciiAlnum(text[local_end]) || IsIn(text[local_end], "._%+-_")))
    ++local_end;
  if (local_end == at || local_end >= text.size() || text[local_end] != '@') return std::nullopt;
  if (text[at] == '.' || text[local_end - 1] == '.') return std::nullopt;
  size_t end = local_end + 1;
  while (end < text.size() && IsHostChar(text[end])) ++end;
  while (end > local_end + 1 && (text[end - 1] == '.' || text[end - 1] == '-')) --end;
  if (end < text.size() && IsWordByte(text[end])) return std::nullopt;
  if (!IsHostName(text.substr(local_end + 1, end - local_end - 1), false)) return std::nullopt;
  return Link{end, "mailto:" + std::string(text.substr(at, end - at))};
}

// A telephone number: an optional "+", then groups of digits (one may stand in parentheses)
// joined by single spaces, dots or hyphens, 7 to 15 digits in all. Without "+" or parentheses
// it needs three groups, or two that a year range cannot be ("555-0100", not "1988-1992"),
// and a date ("12.03.1990", "1990-03-12") or a dotted address ("10.0.0.1") is none.
std::optional<Link> TelephoneAt(std::string_view text, size_t at) {
  size_t j = at;
  const bool plus = text[j] == '+';
  if (plus) ++j;
  std::vector<std::string_view> groups;
  bool parentheses = false;
  bool dots = false;
  size_t end = j;
  while (j < text.size()) {
    const bool open = text[j] == '(';
    const size_t from = open ? j + 1 : j;
    size_t to = from;
    while (to < text.size() && IsDigit(text[to])) ++to;
    if (to == from || (open && (to >= text.size() || text[to] != ')'))) break;
    groups.push_back(text.substr(from, to - from));
    parentheses = parentheses || open;
    end = j = open ? to + 1 : to;
    const bool joined =
        j + 1 < text.size() && IsIn(text[j], " .-") && (IsDigit(text[j + 1]) || text[j + 1] == '(');
    if (joined) {
      dots = dots || text[j] == '.';
      ++j;
    } else if (!open || j >= text.size() || !IsDigit(text[j])) {
      break;
    }
  }
  if (groups.empty() || (end < text.size() && IsWordByte(text[end]))) return std::nullopt;
  std::string digits = plus ? "+" : "";
  for (const std::string_view group : groups) digits.append(group);
  const size_t count = digits.size() - (plus ? 1 : 0);
  if (count < 7 || count > 15) return std::nullopt;
  if (!plus && !parentheses) {
    const auto year = [](std::string_view g) {
      return g.size() == 4 && (g.starts_with("19") || g.starts_with("20"));
    };
    if (groups.size() < 2 || std::all_of(groups.begin(), groups.end(), year)) return std::nullopt;
    const auto short_group = [](std::string_view g) { return g.size() <= 2; };
    if (groups.size() == 3 &&
        ((short_group(groups[0]) && short_group(groups[1]) && groups[2].size() == 4) ||
         (groups[0].size() == 4 && short_group(groups[1]) && short_group(groups[2]))))
      return std::nullopt;
  }
  if (dots &&
      std::any_of(groups.begin(), groups.end(), [](std::string_view g) { return g.size() < 2; }))
    return std::nullopt;
  return Link{end, "tel:" + digits};
}

// No link starts inside a word or inside what an address may hold, so each run of such
// characters is scanned from its beginning only; and no scan looks further than this, so text
// of any length is linked in time proportional to its length.
constexpr size_t kLongestLink = 2048;

std::optional<Link> LinkAt(std::string_view text, size_t at) {
  if (at > 0 && (IsWordByte(text[at - 1]) || IsIn(text[at - 1], "._%+-_@/&#=?~$"))) {
    return std::nullopt;
  }
  const std::string_view window = text.substr(0, at + kLongestLink);
  std::optional<Link> link;
  const char c = text[at];
  if (IsAsciiAlnum(c)) link = EmailAddressAt(window, at);
  if (!link && IsAsciiAlnum(c)) link = WebAddressAt(window, at);
  if (!link && (IsDigit(c) || c == '+' || c == '(')) link = TelephoneAt(window, at);
  // One that runs on past the window is longer than any address: text.
  if (link && link->end == window.size() && window.size() < text.size()) return std::nullopt;
  return link;
}

}  // namespace

std::string LinkedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t plain = 0;
  for (size_t at = 0; at < text.size();) {
    const std::optional<Link> link = LinkAt(text, at);
    if (!link) {
      ++at;
      continue;
    }
    out += HtmlEscaped(text.substr(plain, at - plain));
    out += "<a href=\"" + HtmlEscaped(link->href) + "\">" +
           HtmlEscaped(text.substr(at, link->end - at)) + "</a>";
    at = plain = link->end;
  }
  out += HtmlEscaped(text.substr(plain));
  return out;
}

std::string SiteAddress(std::string_view url, std::string& problem) {
  const bool https = StartsWithNoCase(url, "https://");
  if (!https && !StartsWithNoCase(url, "http://")) {
    problem = "--url needs the site's whole address, beginning https:// or http://";
    return {};
  }
  if (std::any_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == 0x7F || IsIn(c, "\"<>\\^`{|}");
      })) {
    problem = "--url holds a space or a character a web address cannot hold as written";
    return {};
  }
  const size_t host_start = https ? 8 : 7;
  const size_t host_end = url.find_first_of("/?#", host_start);
  const std::string_view authority = url.substr(host_start, host_end - host_start);
  if (authority.empty() || authority.find('@') != std::string_view::npos) {
    problem = "--url needs a host after the scheme (and no user name)";
    return {};
  }
  if (host_end != std::string_view::npos &&
      url.find_first_of("?#", host_end) != std::string_view::npos) {
    problem = "--url is where the site's page is: an address without a query or a fragment";
    return {};
  }
  std::string address(url);
  if (!address.ends_with('/')) address.push_back('/');
  return address;
}

namespace {

// One <meta> tag of a shared link's preview, its value escaped.
std::string Meta(std::string_view key, std::string_view name, std::string_view value) {
  return "<meta " + std::string(key) + "=\"" + std::string(name) + "\" content=\"" +
         HtmlEscaped(value) + "\">\n";
}

}  // namespace

std::vector<Placeholder> PagePlaceholders(const PageText& page,
                                          const std::optional<PublicPlace>& place) {
  std::vector<Placeholder> values = {
      {"TITLE", HtmlEscaped(page.title)},
      {"DESCRIPTION", HtmlEscaped(page.description)},
      {"RESUME_TEXT", LinkedText(page.text)},
      {"CARD", place ? "summary_large_image" : "summary"},
  };
  std::string tags;
  if (place) {
    const std::string image = place->address + std::string(place->preview_image);
    tags =
        "<link rel=\"canonical\" href=\"" + HtmlEscaped(place->address) + "\">\n" +
        Meta("property", "og:url", place->address) + Meta("property", "og:image", image) +
        Meta("property", "og:image:type", "image/png") +
        Meta("property", "og:image:width", std::to_string(kScreenWidth)) +
        Meta("property", "og:image:height", std::to_string(kScreenHeight)) +
        Meta("property", "og:image:alt",
             "The personal information of " + std::string(page.title) + " on the screen of a PC") +
        Meta("name", "twitter:image", image);
  }
  values.push_back({"PUBLIC_TAGS", std::move(tags)});
  return values;
}

}  // namespace publish
