// Putting a checked set of resume files in place as one step. The new files are written into a
// staging directory inside the target and checked there; then a journal naming every move is
// written, and from that moment the new set is the directory's: the moves are made, and an
// import stopped part way (even by SIGKILL) is completed by the next import into the directory.
// A staging directory without a journal is an import stopped before anything was moved, and is
// removed. Imports into one directory take turns by a lock on the directory itself.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/written_files.h"
#include "resume/file_names.h"

namespace import_resume {

// The directory, locked against every other import for as long as this lives. Waits a few
// seconds for another import to finish, then gives up with a host::WriteFailure.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::filesystem::path& directory);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_ = -1;
};

// Completes or removes what imports stopped part way left in the directory (under the lock);
// gives one line for each, saying what was done.
std::vector<std::string> FinishStoppedImports(const std::filesystem::path& directory);

// What an import records in the directory, put in place with the files: each file it wrote
// with its SHA-256, in the lines sha256sum writes and checks. --force replaces only the files
// this names with the bytes they had.
inline constexpr std::string_view kImportRecord = ".career-import.sha256";

struct NewFile {
  std::string_view name;  // the resume's own name for it, as written into staging
  std::string target;     // the name it takes in the directory
  std::string_view contents;
  bool replaces = false;  // a file of that name is there: the new one takes over its mode
};

// Writes the files into a staging directory, hands it to `check` (which throws host::WriteFailure
// to stop the import with nothing changed), then puts every file in place.
void PutInPlace(const std::filesystem::path& directory, const std::vector<NewFile>& files,
                const std::function<void(const std::filesystem::path& staging)>& check);

}  // namespace import_resume
