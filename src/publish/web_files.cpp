#include "publish/web_files.h"

#include <array>
#include <cstdint>
#include <system_error>

#include "host/content_hash.h"

namespace publish {

namespace fs = std::filesystem;

namespace {

constexpr size_t kHashDigits = 8;  // the first 32 bits
constexpr std::string_view kHex = "0123456789abcdef";

struct NameParts {
  std::string_view stem;
  std::string_view extension;  // with its dot; empty where there is none
};

NameParts Split(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, ""};
  return {name.substr(0, dot), name.substr(dot)};
}

}  // namespace

std::string HashedName(std::string_view name, std::string_view contents) {
  const std::string hash = host::Sha256Hex(contents).substr(0, kHashDigits);
  const NameParts parts = Split(name);
  return std::string(parts.stem) + "." + hash + std::string(parts.extension);
}

bool IsHashedName(std::string_view site_name) {
  for (const WebFile& file : kWebFiles) {
    if (!file.hashed) continue;
    const NameParts parts = Split(file.name);
    if (site_name.size() != parts.stem.size() + 1 + kHashDigits + parts.extension.size() ||
        !site_name.starts_with(parts.stem) || !site_name.ends_with(parts.extension) ||
        site_name[parts.stem.size()] != '.')
      continue;
    const std::string_view hash = site_name.substr(parts.stem.size() + 1, kHashDigits);
    if (hash.find_first_not_of(kHex) == std::string_view::npos) return true;
  }
  return false;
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
