// `--show SECTION`: the program's own screens run on an emulated PC that draws nowhere, with a
// clock that does not pace and a key for every wait; the screen standing at each wait is one
// window of the cascade (one page for the browser), as the reader would see it.
#pragma once

#include <string>

#include "pc/file_system.h"
#include "pc/message_text.h"
#include "resume/resume_parts.h"

namespace show {

// Each screen as 25 lines of 80 characters, under a heading line naming it: UTF-8 text, or the
// viewer's ASCII look-alikes for a terminal that reads nothing else. A run-time error the screen
// would end with stands in place of the screens still to come.
std::string ShowScreens(pc::FileSystem& directory, resume::ResumePart part,
                        pc::MessageCharset charset = pc::MessageCharset::kUtf8);

}  // namespace show
