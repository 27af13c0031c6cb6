// A directory of a test's own under the temporary directory, removed with everything in it when
// the test ends, and whole-file reads and writes for what the tools write there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The file's bytes; empty where it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace testing_support
