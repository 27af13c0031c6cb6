// Putting a checked set of resume files in place as one step. The new files are written into a
// staging directory inside the target and checked there; then a journal naming every move is
// written, and from that moment the new set is the directory's: the moves are made, and an
// import stopped part way (even by SIGKILL) is completed by the next import into the directory.
// A staging directory without a journal is an import stopped before anything was moved, and is
// removed. Imports into one directory take turns by a lock on the directory itself.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "resume/file_names.h"

namespace import_resume {

// A reason the files cannot be written; each line becomes one error line.
class OutputError : public std::runtime_error {
 public:
  explicit OutputError(const std::string& line) : OutputError(std::vector<std::string>{line}) {}
  explicit OutputError(std::vector<std::string> lines)
      : std::runtime_error(lines.front()), lines_(std::move(lines)) {}
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// The directory, locked against every other import for as long as this lives. Waits a few
// seconds for another import to finish, then gives up with an OutputError.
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

struct NewFile {
  std::string_view Name;  // the resume's own name for it, as written into staging
  std::string Target;     // the name it takes in the directory
  std::string_view Contents;
  bool Replaces = false;  // a file of that name is there: the new one takes over its mode
};

// Writes the files into a staging directory, hands it to `check` (which throws OutputError to
// stop the import with nothing changed), then puts every file in place.
void PutInPlace(const std::filesystem::path& directory, const std::vector<NewFile>& files,
                const std::function<void(const std::filesystem::path& staging)>& check);

}  // namespace import_resume
