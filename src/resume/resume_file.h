// Opening one of the resume's files the way every reader of the program does: by its DOS name,
// and, where the whole file is UTF-8 holding a byte above 127, as code page 437 text, so that
// field lengths count characters and every letter code page 437 has shows as itself. Any other
// file is read byte for byte.
#pragma once

#include <string_view>
#include <vector>

#include "pc/dos_files.h"
#include "resume/transcoding.h"

namespace resume {

// Errors 53 and 75 as DosFiles::Open has them. With `substitutions`, it also receives every
// character shown by a nearer form or "?", at its place in the file's data as read.
pc::DataFile& OpenResumeFile(pc::DosFiles& files, std::string_view dos_name,
                             std::vector<Substitution>* substitutions = nullptr);
// The same, each substitution handed to `each` as it is made.
pc::DataFile& OpenResumeFile(pc::DosFiles& files, std::string_view dos_name,
                             const SubstitutionSink& each);

}  // namespace resume
