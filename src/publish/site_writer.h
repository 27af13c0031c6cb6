// A whole site written as one step. Every file goes into a fresh directory inside a private
// temporary directory beside the site; only when all are written and checked does that
// directory take the site's place, by one rename (or one swap with the old site), so a server
// never serves half of a site, and a failure leaves what was there as it was.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/written_files.h"

namespace publish {

struct SiteEntry {
  std::string name;
  std::string contents;
};

enum class ExistingSite { kRefuse, kReplace };

// What is wrong with the written site, checked before it is put in place; empty when nothing is.
using SiteCheck = std::function<std::vector<std::string>(const std::filesystem::path& staged)>;

// Refuses, before writing anything, a site path that names no new directory ("." or "/"), a
// parent that is no directory, an existing entry without ExistingSite::Replace, and, even with
// it, an entry that is a symbolic link or anything but an empty directory or a site written
// before (its index.html beside its manifest), so a mistyped path never loses other files.
void CheckSitePlace(const std::filesystem::path& site, ExistingSite existing);

// CheckSitePlace, then the files written, checked and put in place.
void WriteSite(const std::filesystem::path& site, std::span<const SiteEntry> files,
               ExistingSite existing, const SiteCheck& check);

}  // namespace publish
