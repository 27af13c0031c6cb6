// The headers a site is served with, as docs/publishing.md asks of a web server: the page's
// content security policy and nosniff with every answer; the program's hashed files kept for
// good and every other file asked for again each time; each file's content type.
#pragma once

#include <string>
#include <string_view>

#include "http/site_server.h"

namespace publish {

// The page has no inline script or style and loads nothing from elsewhere; WebAssembly still
// has to compile.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'";

// By the name's extension, in any letter case; bytes (application/octet-stream) for the
// resume's files, which the page fetches as bytes.
std::string ContentTypeOf(std::string_view name);

http::ServingRules SiteServingRules();

}  // namespace publish
