// The host's current directory behind the emulated DOS's directory interface: only regular
// files are opened, never in a way that could block.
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
  // Tools that check a resume somewhere else (the importer's scratch directory) name it; the
  // program itself changes into its directory and reads ".".
  explicit CurrentDirectory(std::string directory = ".") : directory_(std::move(directory)) {}

  std::vector<std::string> ListNames() const override;
  std::unique_ptr<pc::ByteSource> Open(std::string_view exact_name, int16_t& error) override;

 private:
  std::string directory_;
};

// Makes `path` the current directory. On failure `problem` says why, naming the path.
bool EnterDirectory(const std::string& path, std::string& problem);

}  // namespace host
