// A stand-in for the web program's build output, for tests of career-publish: every file
// it copies, each holding its own name, but for a glyph sheet that is a real one (each glyph a
// pattern of its own, FakeGlyphLit), and a page template that uses every placeholder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace testing_support {

inline constexpr std::string_view kFakePageTemplate =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\"><head><meta charset=\"utf-8\"><title>{{TITLE}}</title>\n"
    "<meta name=\"description\" content=\"{{DESCRIPTION}}\">\n"
    "<meta name=\"twitter:card\" content=\"{{CARD}}\">\n"
    "{{PUBLIC_TAGS}}\n"
    "<link rel=\"stylesheet\" href=\"career-reader.css\">{{RELOAD}}</head>\n"
    "<body><canvas></canvas>\n"
    "<section id=\"resume-text\"><h1>{{TITLE}}</h1><pre>{{RESUME_TEXT}}</pre></section>\n"
    "<script src=\"{{START}}\"></script>\n"
    "<script src=\"{{SCRIPT}}\" data-wasm=\"{{WASM}}\"></script></body></html>\n";

// Whether pixel (x, y) of the fake sheet's glyph `code` is lit.
inline bool FakeGlyphLit(uint8_t code, int x, int y) {
  return ((code >> ((x + 2 * y) % 8)) & 1) != 0;
}

// Makes `directory` (which must not exist) and fills it.
void MakeFakeWebDirectory(const std::filesystem::path& directory);

}  // namespace testing_support
