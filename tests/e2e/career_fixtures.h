// What the end-to-end tests of the program share: the keys and colours they look for, a scratch
// directory per test holding the resume files, the program's session options, and a way to
// compare screens outside a region.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/pty_session.h"
#include "support/scratch_directory.h"

namespace e2e {

// Bright white on magenta: the backdrop, and the bar of a menu.
inline constexpr uint8_t kBackdropAttribute = 0x5F;
inline constexpr uint8_t kHighlightAttribute = 0x5F;
// Bright white on cyan: every window.
inline constexpr uint8_t kWindowAttribute = 0x3F;

// The keys as an xterm sends them.
inline constexpr std::string_view kUpKey = "\x1b[A";
inline constexpr std::string_view kDownKey = "\x1b[B";
inline constexpr std::string_view kRightKey = "\x1b[C";
inline constexpr std::string_view kLeftKey = "\x1b[D";
inline constexpr std::string_view kHomeKey = "\x1b[H";
inline constexpr std::string_view kEndKey = "\x1b[F";
inline constexpr std::string_view kPgUpKey = "\x1b[5~";
inline constexpr std::string_view kPgDnKey = "\x1b[6~";
inline constexpr std::string_view kF10Key = "\x1b[21~";
inline constexpr std::string_view kEnterKey = "\r";

// A program run without a terminal, as a shell runs it, with its output and error read apart.
struct Completed {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, -1 when it did not exit
};

// Runs `program` with `arguments` to its end in `directory`, with stdin from /dev/null and
// LC_ALL set to `locale`.
Completed RunToCompletion(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& directory,
                          const std::string& locale = "C.UTF-8");

// Whether the screen's text holds `text` anywhere.
bool ScreenShows(const Screen& screen, std::string_view text);

// Whether no cell has a colour of its own: every foreground and background the terminal's.
bool Colourless(const Screen& screen);

// A fresh directory under the system's temporary directory, removed with everything in it.
using TemporaryDirectory = testing_support::ScratchDirectory;

// Copies every file of the bundled sample resume into `directory`.
void CopySampleResume(const std::filesystem::path& directory);
// Writes `bytes` exactly as given (no line-end translation), replacing any file of that name.
void WriteFile(const std::filesystem::path& directory, std::string_view name,
               std::string_view bytes);

// The built program on an 80 x 25 terminal, started in `directory`.
SessionOptions CareerReaderIn(const std::filesystem::path& directory);

// Replaces each cell of `picture` (lines of one glyph per cell) inside rows top..bottom and
// columns left..right by `fill`, so two pictures can be compared outside a region whose
// content a test does not fix.
std::string CoverRegion(std::string_view picture, int top, int left, int bottom, int right,
                        char fill = '#');

}  // namespace e2e
