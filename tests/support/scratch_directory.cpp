// A directory made with mkdtemp, so tests running in parallel never share one.
#include "support/scratch_directory.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testing_support {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
  // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer of its
  // own, which then becomes path_.
  std::string pattern = (fs::temp_directory_path() / "career-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // The overload taking an error_code reports failure there; an exception leaving a destructor
  // would end the test program.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the function returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace testing_support
