/*
 * Tells the resume's files from others by comparing a name with each entry of kResumeFiles as DOS
 * names.
 */
#include "resume/file_names.h"

#include <algorithm>

#include "pc/dos_files.h"

namespace resume {

bool IsResumeFile(std::string_view name) {
  return std::any_of(kResumeFiles.begin(), kResumeFiles.end(),
                     [name](std::string_view file) { return pc::SameDosName(file, name); });
}

}  // namespace resume
