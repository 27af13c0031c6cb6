// The host's current directory behind the emulated DOS's directory interface: only regular
// files are opened, never in a way that could block.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/file_system.h"

namespace host {

class CurrentDirectory final : public pc::FileSystem {
 public:
  std::vector<std::string> ListNames() const override;
  std::unique_ptr<pc::ByteSource> Open(std::string_view exact_name, int16_t& error) override;
};

}  // namespace host
