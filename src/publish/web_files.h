// The web program's files that every site carries, as its build leaves them in one
// directory: the page template, the program, the page's start script, its style sheet, the
// screen font with its licence and the page's icon. The program's files go out under names that
// carry a hash of their bytes, so a browser that keeps them for good never runs a stale program
// beside a new page.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace publish {

inline constexpr std::string_view kPageTemplate = "index.html";
// The list of the resume's files the page loads, beside index.html, and the record of every
// file the publisher wrote into the site with its hash, by which a later --force knows the site
// for its own.
inline constexpr std::string_view kManifest = "resume.json";
// The picture a shared link previews with, made by the publisher: the personal window as the
// program shows it.
inline constexpr std::string_view kPreviewImage = "preview.png";
// The glyphs the page draws the screen with, and the publisher its preview.
inline constexpr std::string_view kGlyphSheet = "vga-9x16.png";

struct WebFile {
  std::string_view name;         // in the web program's directory
  std::string_view placeholder;  // the template names it by this; empty when it does not
  bool hashed = false;           // its name in the site carries a hash of its bytes
  bool loaded = true;            // a reader's browser loads it with the page
};

inline constexpr std::array<WebFile, 7> kWebFiles{{
    {"career-reader.js", "SCRIPT", true},
    {"career-reader.wasm", "WASM", true},
    {"career-start.js", "START", true},
    {"career-reader.css", "", false},
    {kGlyphSheet, "", false},
    {"favicon.png", "", false},
    {"font-LICENSE.txt", "", false, false},
}};

// "career-reader.js" as "career-reader.3f2a9c1e.js": the first 32 bits of the bytes' SHA-256
// before the extension.
std::string HashedName(std::string_view name, std::string_view contents);

// Whether `name` is what HashedName makes of `of` for some bytes.
bool IsHashedName(std::string_view name, std::string_view of);

// Whether a site's file name is one of the program's hashed names, whatever its hash: such a
// file never changes under its name, so a browser may keep it for good.
bool IsHashedProgramName(std::string_view site_name);

// Where the web program's files are: beside the program in its build tree, else under the
// data directory of the prefix it is installed in (found from the program's own place, so an
// unpacked package works where it is unpacked), else where the build's install rules put them.
std::filesystem::path DefaultWebDirectory();

}  // namespace publish
