// A stand-in for the browser program's build output, for tests of career-publish: every file
// it copies, each holding its own name, and a page template that uses every placeholder.
#pragma once

#include <filesystem>
#include <string_view>

namespace testing_support {

inline constexpr std::string_view kFakePageTemplate =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\"><head><meta charset=\"utf-8\"><title>{{TITLE}}</title>\n"
    "<link rel=\"stylesheet\" href=\"career-reader.css\">{{RELOAD}}</head>\n"
    "<body><canvas></canvas>\n"
    "<noscript><pre>{{RESUME_TEXT}}</pre></noscript>\n"
    "<div class=\"visually-hidden\"><pre>{{RESUME_TEXT}}</pre></div>\n"
    "<script src=\"{{START}}\"></script>\n"
    "<script src=\"{{SCRIPT}}\" data-wasm=\"{{WASM}}\"></script></body></html>\n";

// Makes `directory` (which must not exist) and fills it.
void MakeFakeWebDirectory(const std::filesystem::path& directory);

}  // namespace testing_support
