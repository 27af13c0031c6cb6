#include "publish/web_files.h"

#include <array>
#include <cstdint>
#include <system_error>

#include "host/content_hash.h"

namespace publish {

namespace fs = std::filesystem;

std::string HashedName(std::string_view name, std::string_view contents) {
  constexpr size_t kHashDigits = 8;  // the first 32 bits
  const std::string hash = host::Sha256Hex(contents).substr(0, kHashDigits);
  const size_t dot = name.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot);
  return std::string(stem) + "." + hash + std::string(extension);
}

fs::path DefaultWebDirectory() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path folder = program.parent_path();
    if (fs::exists(folder / "CMakeCache.txt", error)) return folder / "web";
    fs::path installed = (folder / CAREER_WEB_DIR_FROM_BIN).lexically_normal();
    if (fs::is_directory(installed, error)) return installed;
  }
  return CAREER_INSTALLED_WEB_DIR;
}

}  // namespace publish
