/*
 * Copies the page's fetched files into a map once, then answers listings and opens from that map
 * without asking the page again. Names match byte for byte, case included.
 */
#include "web/site_directory.h"

#include <utility>

#include "pc/run_time_error.h"

namespace web {

SiteDirectory SiteDirectory::Fetched(Page& page) {
  SiteDirectory directory;
  const int count = page.SiteFileCount();
  for (int i = 0; i < count; ++i) directory.Add(page.SiteFileName(i), page.SiteFileBytes(i));
  return directory;
}

void SiteDirectory::Add(std::string name, std::string bytes) {
  files_.insert_or_assign(std::move(name), std::move(bytes));
}

std::vector<std::string> SiteDirectory::ListNames() const {
  std::vector<std::string> names;
  names.reserve(files_.size());
  for (const auto& [name, bytes] : files_) names.push_back(name);
  return names;
}

std::unique_ptr<pc::ByteSource> SiteDirectory::Open(std::string_view exact_name, int16_t& error) {
  // The map's transparent comparison looks the view up without building a string.
  const auto found = files_.find(exact_name);
  if (found == files_.end()) {
    // Set only on failure; a successful open leaves the caller's value alone.
    error = pc::kFileNotFound;
    return nullptr;
  }
  return std::make_unique<pc::MemorySource>(found->second);
}

}  // namespace web
