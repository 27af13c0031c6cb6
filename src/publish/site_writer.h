// A whole site written as one step. Every file goes into a fresh directory inside a private
// temporary directory beside the site, the manifest last with the record of every file and its
// hash; only when all are written and checked does that directory take the site's place, by one
// rename, or one swap with the old site. Where the file system cannot swap, the new files go
// into the old site's directory one by one, each in one rename, index.html last, so the site is
// never missing and never names a file that is not there.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

namespace publish {

struct SiteEntry {
  std::string name;
  std::string contents;
};

enum class ExistingSite { kRefuse, kReplace };

// What is wrong with the written site, checked before it is put in place; empty when nothing is.
using SiteCheck = std::function<std::vector<std::string>(const std::filesystem::path& staged)>;

// Refuses (host::Refusal), before writing anything, a site path that names no new directory
// ("." or "/"), an existing entry without ExistingSite::kReplace, and, even with it, an entry
// that is a symbolic link or anything but an empty directory or a site this tool wrote (every
// entry a file its manifest records, with the bytes it records), naming up to five of the
// entries that are not its own, so a mistyped path never loses other files. A parent that cannot
// be looked into is a host::ReadFailure.
void CheckSitePlace(const std::filesystem::path& site, ExistingSite existing);

// CheckSitePlace; then the leftovers of publishes that were stopped beside the site removed; then
// `files` and last the manifest (`manifest` with the record of the files added) written, checked
// and put in place. A replaced site's directory keeps its mode, owner and group. Returns what
// was done besides, a line each (the leftovers removed); a failure is a host::ToolFailure.
std::vector<std::string> WriteSite(const std::filesystem::path& site,
                                   std::span<const SiteEntry> files, const nlohmann::json& manifest,
                                   ExistingSite existing, const SiteCheck& check);

}  // namespace publish
