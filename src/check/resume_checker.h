// `--check`: every file of a resume read with the program's own readers (the same name
// matching, field rules, line ends and transcoding), and every problem that would end the
// viewer or show otherwise than its author meant, with its place and what to do.
#pragma once

#include "check/findings.h"
#include "pc/file_system.h"

namespace check {

// Checks the resume whose files are in `directory`; for another directory than the current
// one, host::CurrentDirectory takes its path. The findings are in file order (start-up's file
// first, then as the menus list the sections, the whole resume last), and in each file by place.
Findings CheckResume(pc::FileSystem& directory);

}  // namespace check
