// `--show SECTION`: the program's own screens run on an emulated PC that draws nowhere, with a
// clock that does not pace and a key for every wait; the screen standing at each wait is one
// window of the cascade (one page for the browser), as the reader would see it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/display.h"
#include "pc/file_system.h"
#include "pc/message_text.h"
#include "resume/resume_parts.h"

namespace show {

using ScreenCells = std::array<uint8_t, pc::kPageBytes>;

struct ShownScreens {
  std::vector<ScreenCells> screens;  // the page standing at each wait, in order
  std::string failure;               // the run-time error the run ended with, else empty
};

// The cells of each screen, for tools that draw them rather than print them.
ShownScreens RunScreens(pc::FileSystem& directory, resume::ResumePart part);

// Each screen as 25 lines of 80 characters, under a heading line naming it: UTF-8 text, or the
// viewer's ASCII look-alikes for a terminal that reads nothing else. A run-time error the screen
// would end with stands in place of the screens still to come.
std::string ShowScreens(pc::FileSystem& directory, resume::ResumePart part,
                        pc::MessageCharset charset = pc::MessageCharset::kUtf8);

}  // namespace show
