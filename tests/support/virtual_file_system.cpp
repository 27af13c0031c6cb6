/*
 * Lists and opens the files a test has put in memory, matching names exactly, case included. A
 * failed open returns null and sets the error number; a successful one leaves that number
 * untouched.
 */
#include "support/virtual_file_system.h"

#include <algorithm>

#include "pc/run_time_error.h"

namespace testing_support {

std::vector<std::string> VirtualFileSystem::ListNames() const {
  std::vector<std::string> names;
  names.reserve(files_.size());
  for (const auto& [name, contents] : files_) names.push_back(name);
  return names;
}

std::unique_ptr<pc::ByteSource> VirtualFileSystem::Open(std::string_view exact_name,
                                                        int16_t& error) {
  const auto found = files_.find(exact_name);
  if (found == files_.end()) {
    error = pc::kFileNotFound;
    return nullptr;
  }
  // Existence is checked first, so a name marked unreadable but never created reports file not
  // found.
  if (std::find(unreadable_.begin(), unreadable_.end(), exact_name) != unreadable_.end()) {
    error = pc::kPathFileAccessError;
    return nullptr;
  }
  ++open_count_;
  return std::make_unique<pc::MemorySource>(found->second);
}

}  // namespace testing_support
