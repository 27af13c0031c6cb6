// Directories of the host behind the emulated DOS's directory interface: only regular files are
// opened, never in a way that could block.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/file_system.h"

namespace host {

class CurrentDirectory final : public pc::FileSystem {
 public:
  std::vector<std::string> ListNames() const override;
  std::unique_ptr<pc::ByteSource> Open(std::string_view exact_name, int16_t& error) override;
};

// A named directory read the same way, for tools that read a resume where they were not started.
class NamedDirectory final : public pc::FileSystem {
 public:
  explicit NamedDirectory(std::string path) : path_(std::move(path)) {}
  std::vector<std::string> ListNames() const override;
  std::unique_ptr<pc::ByteSource> Open(std::string_view exact_name, int16_t& error) override;

 private:
  std::string path_;
};

// Makes `path` the current directory. On failure `problem` says why, naming the path.
bool EnterDirectory(const std::string& path, std::string& problem);

}  // namespace host
