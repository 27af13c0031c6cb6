// The check run on the written files before they are put in place: the resume checker of
// `career-reader --check`, so a file the viewer would stop on is never put in place.
#pragma once

#include <filesystem>

#include "import/importer.h"

namespace import_resume {

// Errors and warnings as `career-reader --check` prints them, with the file names as written.
VerifyResult CheckWrittenFiles(const std::filesystem::path& directory);

}  // namespace import_resume
