/*
 * Builds the rules by which the site server picks its response headers. Two security headers are
 * fixed for every answer, while a callback works from a file's name alone: its extension gives the
 * content type, and whether it is a hashed program name gives the caching.
 */
#include "publish/site_headers.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "publish/web_files.h"

namespace publish {
namespace {

struct ContentType {
  std::string_view extension;
  std::string_view type;
};

constexpr std::array<ContentType, 7> kContentTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".css", "text/css; charset=utf-8"},
    {".png", "image/png"},
    {".json", "application/json"},
    {".txt", "text/plain; charset=utf-8"},
}};

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  // The length test comes first, so that the iterator never starts before a name shorter than the
  // extension.
  return text.size() >= end.size() &&
         std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) {
                      // std::tolower is undefined for negative values, which a plain char above
                      // 0x7F can be.
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

std::string ContentTypeOf(std::string_view name) {
  for (const ContentType& known : kContentTypes)
    if (EndsWithIgnoringCase(name, known.extension)) return std::string(known.type);
  return "application/octet-stream";
}

http::ServingRules SiteServingRules() {
  http::ServingRules rules;
  rules.every_answer = {{"Content-Security-Policy", std::string(kContentSecurityPolicy)},
                        {"X-Content-Type-Options", "nosniff"}};
  rules.index = std::string(kPageTemplate);
  rules.for_file = [](std::string_view name) {
    http::FileHeaders headers;
    headers.content_type = ContentTypeOf(name);
    // The age is 365 days in seconds; no-cache still lets a browser store the file, but it must
    // ask before using it again.
    headers.headers.push_back({"Cache-Control", IsHashedProgramName(name)
                                                    ? "public, max-age=31536000, immutable"
                                                    : "no-cache"});
    return headers;
  };
  return rules;
}

}  // namespace publish
