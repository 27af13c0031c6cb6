// The check run on the written files before they are put in place, until the resume checker
// takes its place: every file is read back with the viewer's own readers, so a file the viewer
// would stop on is never put in place.
#pragma once

#include <filesystem>

#include "import/importer.h"

namespace import_resume {

VerifyResult ReadBackWithViewerReaders(const std::filesystem::path& directory);

}  // namespace import_resume
