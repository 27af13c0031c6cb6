// Directories of the host behind the emulated DOS's directory interface: only regular files
// under 16 MiB are opened, never in a way that could block, and reading one passes a safe point
// for signals at least every 64 KiB.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/file_system.h"
#include "pc/message_text.h"
#include "pc/safe_points.h"

namespace host {

inline constexpr size_t kBytesBetweenSafePoints = 64 * 1024;

class CurrentDirectory final : public pc::FileSystem {
 public:
  explicit CurrentDirectory(pc::SafePoints& signals) : signals_(signals) {}

  // A directory that cannot be listed is error 75 naming it.
  std::vector<std::string> ListNames() const override;
  std::unique_ptr<pc::ByteSource> Open(std::string_view exact_name, int16_t& error) override;
  pc::EntryFacts Facts(std::string_view exact_name) const override;

 private:
  pc::SafePoints& signals_;
};

// Whether a file opened by name may be a symbolic link, or a name of a file that has others.
enum class LinkedFiles { kOpened, kRefused };

// A named directory read the same way, for tools that read a resume where they were not started
// and have no terminal whose signals they must act on. With LinkedFiles::kRefused a file that
// is a link, or has more names than one, is no data file (error 75), however it became one, so
// a tool that publishes what it reads never reads a file from elsewhere.
class NamedDirectory final : public pc::FileSystem {
 public:
  explicit NamedDirectory(std::string path, LinkedFiles linked = LinkedFiles::kOpened);
  std::vector<std::string> ListNames() const override;
  std::unique_ptr<pc::ByteSource> Open(std::string_view exact_name, int16_t& error) override;
  pc::EntryFacts Facts(std::string_view exact_name) const override;

 private:
  std::string path_;
  LinkedFiles linked_;
};

// Makes `path` the current directory. On failure `problem` says why, naming the path.
bool EnterDirectory(const std::string& path, pc::MessageCharset charset, std::string& problem);

}  // namespace host
