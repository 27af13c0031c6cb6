/*
 * Gives files names that carry part of their SHA-256, recognises such names again, and finds the
 * web program's directory. HashedName and IsHashedName split a name through the same helper, so
 * they agree on where the hash sits. IsHashedProgramName tries a site's file name against the
 * entries of kWebFiles marked as hashed.
 */
#include "publish/web_files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <system_error>
#include <utility>

#include "host/content_hash.h"

namespace publish {

namespace fs = std::filesystem;

namespace {

constexpr size_t kHashDigits = 8;

std::pair<std::string_view, std::string_view> StemAndExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, ""};
  return {name.substr(0, dot), name.substr(dot)};
}

}  // namespace

std::string HashedName(std::string_view name, std::string_view contents) {
  const auto [stem, extension] = StemAndExtension(name);
  return std::string(stem) + "." + host::Sha256Hex(contents).substr(0, kHashDigits) +
         std::string(extension);
}

bool IsHashedName(std::string_view name, std::string_view of) {
  const auto [stem, extension] = StemAndExtension(of);
  // The length is compared first: it puts name[stem.size()] in range and keeps stem and extension
  // from overlapping. For "career-reader.js" it must be 13 + 1 + 8 + 3 = 25.
  if (name.size() != stem.size() + 1 + kHashDigits + extension.size() || !name.starts_with(stem) ||
      !name.ends_with(extension) || name[stem.size()] != '.')
    return false;
  const std::string_view hash = name.substr(stem.size() + 1, kHashDigits);
  return hash.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool IsHashedProgramName(std::string_view site_name) {
  return std::any_of(kWebFiles.begin(), kWebFiles.end(), [&](const WebFile& file) {
    return file.hashed && IsHashedName(site_name, file.name);
  });
}

fs::path DefaultWebDirectory() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path folder = program.parent_path();
    // A CMakeCache.txt beside the program marks a build tree.
    if (fs::exists(folder / "CMakeCache.txt", error)) return folder / "web";
    fs::path installed = (folder / CAREER_WEB_DIR_FROM_BIN).lexically_normal();
    if (fs::is_directory(installed, error)) return installed;
  }
  return CAREER_INSTALLED_WEB_DIR;
}

}  // namespace publish
