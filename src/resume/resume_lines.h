// The whole-resume text file as the browser holds it: at most 64 lines of at most 255
// characters, in a table created once whose storage is kept from read to read.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "pc/dos_files.h"

namespace resume {

inline constexpr int kResumeLineCount = 64;
inline constexpr size_t kResumeLineLength = 255;

// Entries 1 to 64; entry 0 is unused.
using ResumeLines = std::array<std::string, kResumeLineCount + 1>;

// Gives every entry room for a whole line, so reading never allocates afterwards.
void ReserveResumeLines(ResumeLines& lines);
// Reads lines from the start of the file into entries 1 upwards. Lines after the 64th would
// have no entry to go to, so reading ends there; a longer line keeps its first 255 characters.
// Gives the number of lines read; the entries after them keep what they held.
int ReadResumeLines(pc::DataFile& file, ResumeLines& lines);

}  // namespace resume
