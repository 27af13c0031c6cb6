// Word wrapping of code page 437 text (one byte a character) to a window's width.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace resume {

// Splits text into lines of at most `width` characters, breaking at spaces; runs of spaces
// count as one, and a word longer than a whole line is broken where the line ends. Empty text
// gives no lines.
std::vector<std::string> WrapWords(std::string_view text, size_t width);
// The first `most_lines` of those lines; `all_lines` gets how many there are in all.
std::vector<std::string> WrapWords(std::string_view text, size_t width, size_t most_lines,
                                   size_t& all_lines);

// The text cut to at most `width` characters, at the last space that keeps it within the width
// where there is one; `cut` tells whether anything was left out.
std::string CutToWidth(std::string_view text, size_t width, bool& cut);

}  // namespace resume
