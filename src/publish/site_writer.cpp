/*
 * Writes a site as one step: the files go into a private temporary directory beside the target,
 * are checked there, and are then moved into place by renaming. The place is examined before
 * anything is created, and every refusal is thrown as host::WriteFailure. Staging owns the
 * temporary directory and clears it on every way out, which discards an unused new site after a
 * failure and the old one after a replacement. It must lie in the target's parent, because a
 * rename cannot cross file systems.
 */
#include "publish/site_writer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "host/written_files.h"
#include "publish/web_files.h"

namespace publish {
namespace {

namespace fs = std::filesystem;

// mkdtemp requires the six X characters at the end and replaces them with a unique suffix.
constexpr std::string_view kTemporaryPattern = ".career-publish-XXXXXX";

std::string SystemError(int error) {
  return std::strerror(error);
}

// "site/" names the directory site; "." and "/" name none that could be made or replaced.
fs::path Named(const fs::path& site) {
  // A trailing slash leaves an empty file name, so "a/site/" becomes "a/site". The root has no
  // relative part, which ends the loop and leaves an empty name for CheckSitePlace to refuse.
  fs::path named = site;
  while (!named.has_filename() && named.has_relative_path()) named = named.parent_path();
  return named;
}

fs::path ParentOf(const fs::path& site) {
  // A bare "site" has an empty parent, which system calls would reject; it means the current
  // directory.
  const fs::path parent = Named(site).parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// Uses lstat, so a symbolic link to a regular file does not count.
bool IsRegularFile(const fs::path& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsEmptyOrEarlierSite(const fs::path& site) {
  std::error_code error;
  if (fs::is_empty(site, error) && !error) return true;
  return IsRegularFile(site / kPageTemplate) && IsRegularFile(site / kManifest);
}

// The temporary directory beside the site, removed with whatever is left in it: an unused new
// site, or the old one after the swap.
class Staging {
 public:
  explicit Staging(const fs::path& parent) {
    // mkdtemp writes the chosen name into this string's own buffer and makes the directory with
    // access for its owner only.
    std::string pattern = (parent / kTemporaryPattern).string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw host::WriteFailure("cannot write in " + parent.string() + ": " + SystemError(errno));
    path_ = pattern;
  }
  ~Staging() {
    // The error_code form keeps remove_all from throwing a file system error out of a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;

  // The new site, made inside the private directory with the permissions the umask gives, so a
  // web server can read it once it is in place.
  fs::path MakeSite() const {
    fs::path site = path_ / "site";
    if (mkdir(site.c_str(), 0777) != 0)
      throw host::WriteFailure("cannot write in " + path_.string() + ": " + SystemError(errno));
    return site;
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

void PutInPlace(const fs::path& fresh, const fs::path& site, const Staging& staging,
                bool replacing) {
  if (!replacing) {
    // Fails if something has appeared at the site since it was checked, rather than overwriting
    // it.
    if (host::RenameNoReplace(fresh, site)) return;
    throw host::WriteFailure("cannot write " + site.string() + ": " + SystemError(errno));
  }
  // After the exchange the old site stands at the fresh path, inside the staging directory, and
  // goes with it.
  if (host::ExchangeEntries(fresh, site)) return;
  if (errno != EINVAL)
    throw host::WriteFailure("cannot replace " + site.string() + ": " + SystemError(errno));
  // No swap on this file system: the old site steps aside first, and comes back on a failure.
  const fs::path old = staging.Path() / "old";
  if (std::rename(site.c_str(), old.c_str()) != 0)
    throw host::WriteFailure("cannot replace " + site.string() + ": " + SystemError(errno));
  if (std::rename(fresh.c_str(), site.c_str()) != 0) {
    // Saved because the rename that restores the old site may overwrite errno.
    const int error = errno;
    std::rename(old.c_str(), site.c_str());
    throw host::WriteFailure("cannot replace " + site.string() + ": " + SystemError(error));
  }
}

}  // namespace

void CheckSitePlace(const fs::path& site, ExistingSite existing) {
  const fs::path named = Named(site);
  const fs::path last = named.filename();
  if (last.empty() || last == "." || last == "..")
    throw host::WriteFailure(site.string() +
                             ": name the site's own directory, which is made or "
                             "replaced whole");
  const fs::path parent = ParentOf(site);
  struct stat info {};
  if (stat(parent.c_str(), &info) != 0)
    throw host::WriteFailure(parent.string() + ": " + SystemError(errno));
  if (!S_ISDIR(info.st_mode)) throw host::WriteFailure(parent.string() + ": not a directory");
  // Looks at the name without its trailing slash, since a slash would make lstat follow a link.
  // Nothing there is the plain case of a new site.
  if (lstat(named.c_str(), &info) != 0) {
    if (errno == ENOENT) return;
    throw host::WriteFailure(named.string() + ": " + SystemError(errno));
  }
  if (existing == ExistingSite::kRefuse)
    throw host::WriteFailure(named.string() + " exists; give --force to replace it");
  if (S_ISLNK(info.st_mode))
    throw host::WriteFailure(named.string() +
                             " is a symbolic link; name the directory it points to instead");
  if (!S_ISDIR(info.st_mode))
    throw host::WriteFailure(named.string() + " is not a directory; it is left as it is");
  if (!IsEmptyOrEarlierSite(named))
    throw host::WriteFailure(named.string() +
                             " holds something other than a published resume (no index.html and " +
                             std::string(kManifest) + "); it is left as it is");
}

void WriteSite(const fs::path& site, std::span<const SiteEntry> files, ExistingSite existing,
               const SiteCheck& check) {
  CheckSitePlace(site, existing);
  const fs::path named = Named(site);
  const fs::path parent = ParentOf(site);
  // Declared before the staging directory and so destroyed after it: the hold lasts until the
  // clean-up is done.
  const host::EndingSignalsHeld held;
  const Staging staging(parent);
  const fs::path fresh = staging.MakeSite();
  try {
    for (const SiteEntry& file : files) host::WriteNewFile(fresh / file.name, file.contents);
  } catch (const std::system_error& error) {
    throw host::WriteFailure(error.what());
  }
  host::SyncDirectory(fresh);
  // Checks what was really written, while a failure still leaves the target untouched.
  std::vector<std::string> problems = check(fresh);
  if (!problems.empty()) {
    problems.insert(problems.begin(),
                    "the written site does not pass the check, so it was not "
                    "put in place:");
    throw host::WriteFailure(problems);
  }
  struct stat info {};
  // --force with no site there is an ordinary first write, as an exchange needs both entries to
  // exist.
  const bool replacing = existing == ExistingSite::kReplace && lstat(named.c_str(), &info) == 0;
  PutInPlace(fresh, named, staging, replacing);
  // The rename changed the parent's entries, so the parent is synced as well as the site.
  host::SyncDirectory(parent);
}

}  // namespace publish
