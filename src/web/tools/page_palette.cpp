// Prints the PC's palette for the page: `js`, the page script's table of it (joined into the
// program's loader first, and loaded first by the script's tests); `text`, one RRGGBB a line
// from colour 0 to 15, for the web tests' picture of the screen. So the page, its tests and the
// terminal show the colours of one table.
#include <cstdio>
#include <string_view>

#include "pc/palette.h"

int main(int argc, char** argv) {
  const std::string_view form = argc == 2 ? argv[1] : "";
  if (form == "js") {
    std::printf(
        "// Made at build time by career_page_palette from the program's palette "
        "(pc/palette.h).\n"
        "// The PC's sixteen colours, 0xRRGGBB.\n"
        "const careerPaletteRgb = Object.freeze([");
    for (size_t colour = 0; colour < pc::kTextPaletteRgb.size(); ++colour) {
      std::printf("%s0x%06X", colour == 0 ? "" : ", ",
                  static_cast<unsigned>(pc::kTextPaletteRgb[colour]));
    }
    std::printf("]);\n");
  } else if (form == "text") {
    for (const int32_t rgb : pc::kTextPaletteRgb) std::printf("%06X\n", static_cast<unsigned>(rgb));
  } else {
    std::fprintf(stderr, "usage: career_page_palette js|text\n");
    return 2;
  }
  return 0;
}
