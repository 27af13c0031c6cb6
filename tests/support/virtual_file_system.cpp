#include "support/virtual_file_system.h"

#include <algorithm>
#include <cstring>

#include "pc/run_time_error.h"

namespace testing_support {
namespace {

class StringSource final : public pc::ByteSource {
 public:
  explicit StringSource(std::string_view text) : text_(text) {}
  size_t Read(uint8_t* into, size_t capacity) override {
    const size_t count = std::min(capacity, text_.size() - position_);
    std::memcpy(into, text_.data() + position_, count);
    position_ += count;
    return count;
  }

 private:
  std::string_view text_;
  size_t position_ = 0;
};

}  // namespace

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
  if (std::find(unreadable_.begin(), unreadable_.end(), exact_name) != unreadable_.end()) {
    error = pc::kPathFileAccessError;
    return nullptr;
  }
  ++open_count_;
  return std::make_unique<StringSource>(found->second);
}

}  // namespace testing_support
