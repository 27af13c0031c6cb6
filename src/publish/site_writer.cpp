#include "publish/site_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>

#include "host/content_hash.h"
#include "host/failures.h"
#include "host/written_files.h"
#include "publish/web_files.h"
#include "resume/file_names.h"

namespace publish {
namespace {

namespace fs = std::filesystem;

// A temporary directory beside the site is this prefix and six characters of mkdtemp's.
constexpr std::string_view kStagingPrefix = ".career-publish-";
constexpr std::string_view kStagingPattern = ".career-publish-XXXXXX";
constexpr size_t kStagingNameLength = kStagingPattern.size();
// Inside a temporary directory: the file its publish holds locked while it runs, by which a
// later publish knows the directory for a stopped one's.
constexpr std::string_view kStagingRecord = "publishing";
// The manifest's record of the site's files: a list of {"name", "sha256"}.
constexpr std::string_view kRecordKey = "site";
constexpr size_t kForeignNamed = 5;

struct OwnFile {
  std::string name;
  std::string sha256;
  bool operator==(const OwnFile&) const = default;
};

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

// The bytes of a regular file, never through a link; nothing when it is no such file.
std::optional<std::string> ReadPlainFile(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::string bytes;
  bool read_whole = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  std::array<char, 64 * 1024> buffer{};
  while (read_whole) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) read_whole = false;
    if (got <= 0) break;
    bytes.append(buffer.data(), static_cast<size_t>(got));
  }
  close(fd);
  if (!read_whole) return std::nullopt;
  return bytes;
}

std::vector<std::string> EntryNames(const fs::path& directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  if (error)
    throw host::ReadFailure("cannot look into " + directory.string() + ": " + error.message());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<OwnFile> RecordOf(std::span<const SiteEntry> files) {
  std::vector<OwnFile> record;
  for (const SiteEntry& file : files) record.push_back({file.name, host::Sha256Hex(file.contents)});
  return record;
}

std::string ManifestText(nlohmann::json manifest, std::span<const OwnFile> record) {
  nlohmann::json own = nlohmann::json::array();
  for (const OwnFile& file : record) own.push_back({{"name", file.name}, {"sha256", file.sha256}});
  manifest[kRecordKey] = std::move(own);
  return manifest.dump() + "\n";
}

// The record in a site's manifest; nothing where there is no manifest this tool wrote.
std::optional<std::vector<OwnFile>> RecordIn(const fs::path& site) {
  const std::optional<std::string> text = ReadPlainFile(site / kManifest);
  if (!text) return std::nullopt;
  const nlohmann::json manifest = nlohmann::json::parse(*text, nullptr, false);
  if (!manifest.is_object() || !manifest.contains(kRecordKey) || !manifest[kRecordKey].is_array())
    return std::nullopt;
  std::vector<OwnFile> record;
  for (const nlohmann::json& file : manifest[kRecordKey]) {
    if (!file.is_object() || !file.contains("name") || !file["name"].is_string() ||
        !file.contains("sha256") || !file["sha256"].is_string())
      return std::nullopt;
    record.push_back({file["name"].get<std::string>(), file["sha256"].get<std::string>()});
  }
  return record;
}

// A site written before sites recorded their files: its manifest no more than the list of the
// resume's files. It holds nothing else to know it by, so its names must do: the entries that
// are no regular file by a name such a site has. Nothing where the manifest is no such list.
std::optional<std::vector<std::string>> NotOurOwnUnrecorded(const fs::path& site) {
  const std::optional<std::string> text = ReadPlainFile(site / kManifest);
  if (!text) return std::nullopt;
  const std::vector<std::string> listed(resume::kResumeFiles.begin(), resume::kResumeFiles.end());
  if (nlohmann::json::parse(*text, nullptr, false) != nlohmann::json{{"files", listed}})
    return std::nullopt;
  const auto site_name = [&](const std::string& name) {
    return name == kManifest || name == kPageTemplate || name == kPreviewImage ||
           std::find(listed.begin(), listed.end(), name) != listed.end() ||
           std::any_of(kWebFiles.begin(), kWebFiles.end(), [&](const WebFile& file) {
             return file.hashed ? IsHashedName(name, file.name) : name == file.name;
           });
  };
  std::vector<std::string> foreign;
  for (const std::string& name : EntryNames(site)) {
    struct stat info {};
    if (!site_name(name) || lstat((site / name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      foreign.push_back(name);
  }
  return foreign;
}

// The entries of an existing site that this tool did not write: all of them where it has no
// record, else each that is no regular file or whose name and bytes the record does not hold.
std::vector<std::string> NotOurOwn(const fs::path& site) {
  if (std::optional<std::vector<std::string>> unrecorded = NotOurOwnUnrecorded(site))
    return *std::move(unrecorded);
  const std::optional<std::vector<OwnFile>> recorded_files = RecordIn(site);
  const bool has_record = recorded_files.has_value();
  const std::vector<OwnFile> record = recorded_files.value_or(std::vector<OwnFile>{});
  std::vector<std::string> foreign;
  for (const std::string& name : EntryNames(site)) {
    if (has_record && name == kManifest) continue;
    const bool recorded =
        std::any_of(record.begin(), record.end(), [&](const OwnFile& f) { return f.name == name; });
    const std::optional<std::string> bytes = recorded ? ReadPlainFile(site / name) : std::nullopt;
    const bool own = bytes.has_value() &&
                     std::find(record.begin(), record.end(),
                               OwnFile{name, host::Sha256Hex(bytes.value())}) != record.end();
    if (!own) foreign.push_back(name);
  }
  return foreign;
}

std::string NamedForRefusal(const std::vector<std::string>& names) {
  std::string list;
  for (size_t i = 0; i < names.size() && i < kForeignNamed; ++i) {
    if (i > 0) list += ", ";
    list += names[i];
  }
  if (names.size() > kForeignNamed)
    list += " and " + std::to_string(names.size() - kForeignNamed) + " more";
  return list;
}

void WriteNew(const fs::path& path, std::string_view contents,
              std::optional<mode_t> mode = std::nullopt) {
  try {
    host::WriteNewFile(path, contents, mode);
  } catch (const std::system_error& failure) {
    throw host::WriteFailure(failure.what());
  }
}

// A temporary directory removed with its record last, so that one stopped part way through is
// still known for this tool's by the next publish.
void RemoveStaging(const fs::path& staging, std::error_code& error) {
  for (fs::directory_iterator it(staging, error), end; !error && it != end; it.increment(error)) {
    // An old site swapped out may be closed to writing, which removing its files needs.
    struct stat info {};
    if (lstat(it->path().c_str(), &info) == 0 && S_ISDIR(info.st_mode))
      chmod(it->path().c_str(), S_IRWXU);
    if (it->path().filename() != kStagingRecord) fs::remove_all(it->path(), error);
    if (error) return;
  }
  if (error) return;
  fs::remove(staging / kStagingRecord, error);
  if (!error) fs::remove(staging, error);
}

[[noreturn]] void CannotWriteIn(const fs::path& directory, int error) {
  throw host::WriteFailure("cannot write in " + directory.string() + ": " +
                           host::SystemError(error));
}

// The temporary directory beside the site, removed with whatever is left in it (an unused new
// site, or the old one after the swap) unless it is kept for what it saves.
class Staging {
 public:
  explicit Staging(const fs::path& parent) {
    std::string pattern = (parent / kStagingPattern).string();
    if (mkdtemp(pattern.data()) == nullptr) CannotWriteIn(parent, errno);
    path_ = pattern;
    const fs::path record = path_ / kStagingRecord;
    record_ = open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (record_ < 0) {
      const int error = errno;
      rmdir(path_.c_str());
      CannotWriteIn(path_, error);
    }
    // Where the file system has no locks, a later publish cannot tell this directory from a
    // running one's and leaves it alone.
    flock(record_, LOCK_EX | LOCK_NB);
  }
  ~Staging() {
    if (!kept_) {
      std::error_code ignored;
      RemoveStaging(path_, ignored);
    }
    close(record_);
  }
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;

  // The new site, inside the private directory. With `like` (the old site's), it takes that
  // one's owner and group before any file goes in, so the files take the group a set-group-ID
  // directory gives, and its mode (still open to its owner while it is written); without, the
  // permissions the umask gives, so a web server can read it once it is in place.
  fs::path MakeSite(const struct stat* like) const {
    fs::path site = path_ / "site";
    if (mkdir(site.c_str(), 0777) != 0) CannotWriteIn(path_, errno);
    if (like == nullptr) return site;
    struct stat made {};
    if (stat(site.c_str(), &made) != 0) CannotWriteIn(path_, errno);
    if ((made.st_uid != like->st_uid || made.st_gid != like->st_gid) &&
        chown(site.c_str(), like->st_uid, like->st_gid) != 0)
      throw host::WriteFailure("cannot give the new site the old one's owner and group (" +
                               std::to_string(like->st_uid) + ":" + std::to_string(like->st_gid) +
                               "): " + host::SystemError(errno) +
                               "; the old site is left as it is");
    if (chmod(site.c_str(), (like->st_mode & 07777) | S_IRWXU) != 0) CannotWriteIn(path_, errno);
    return site;
  }

  // Kept, and no longer recognised as a stopped publish's, for the old site's files it holds.
  void Keep() {
    kept_ = true;
    unlink((path_ / kStagingRecord).c_str());
  }

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
  int record_ = -1;
  bool kept_ = false;
};

// The temporary directories of publishes that were stopped: named as this tool names them,
// this user's, holding a record no running publish holds locked (or empty, stopped as it was
// made).
std::vector<std::string> RemoveLeftovers(const fs::path& parent) {
  std::vector<std::string> notes;
  std::vector<std::string> names;
  try {
    names = EntryNames(parent);
  } catch (const host::ReadFailure&) {
    return notes;
  }
  for (const std::string& name : names) {
    if (!name.starts_with(kStagingPrefix) || name.size() != kStagingNameLength) continue;
    const fs::path leftover = parent / name;
    struct stat info {};
    if (lstat(leftover.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
      continue;
    const fs::path record = leftover / kStagingRecord;
    const int fd = open(record.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT && rmdir(leftover.c_str()) == 0)
        notes.push_back("removed " + leftover.string() +
                        ", left empty by a publish that was stopped");
      continue;
    }
    struct stat record_info {};
    if (fstat(fd, &record_info) == 0 && S_ISREG(record_info.st_mode) &&
        flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code error;
      RemoveStaging(leftover, error);
      notes.push_back(error ? "cannot remove " + leftover.string() +
                                  ", left by a publish that was stopped: " + error.message()
                            : "removed " + leftover.string() +
                                  ", left by a publish that was stopped");
    }
    close(fd);
  }
  return notes;
}

// Where the file system cannot swap two directories: the new files go into the old site's
// directory one rename each, so a reader always finds a whole site there. First a manifest whose
// record holds the old files and the new, so a site stopped part way is still this tool's; then
// the files with new names (the program under its new hash) beside the old; then those that
// replace one, each backed up first; index.html last, from which on the new site stands. A
// failure before that puts every old file back; only then the old site's own files go, and the
// new manifest.
class FileByFileReplacement {
 public:
  FileByFileReplacement(const fs::path& fresh, const fs::path& site, Staging& staging)
      : fresh_(fresh), site_(site), staging_(staging), backup_(staging.Path() / "old") {}

  std::vector<std::string> Run(std::span<const SiteEntry> files, const nlohmann::json& manifest) {
    const std::vector<std::string> old_names = EntryNames(site_);
    const std::vector<OwnFile> record = RecordOf(files);
    // The old site was found to be this tool's, with a record or without: its files as they are.
    std::vector<OwnFile> both = record;
    for (const std::string& name : old_names) {
      const std::optional<std::string> bytes = ReadPlainFile(site_ / name);
      if (name != kManifest && bytes) both.push_back({name, host::Sha256Hex(*bytes)});
    }
    if (mkdir(backup_.c_str(), 0700) != 0) CannotWriteIn(staging_.Path(), errno);
    const fs::path between = staging_.Path() / "manifest";
    WriteNew(between, ManifestText(manifest, both));
    try {
      Move(between, kManifest);
      const auto is_old = [&](const std::string& name) {
        return std::binary_search(old_names.begin(), old_names.end(), name);
      };
      for (const SiteEntry& file : files)
        if (file.name != kPageTemplate && !is_old(file.name)) Move(fresh_ / file.name, file.name);
      for (const SiteEntry& file : files)
        if (file.name != kPageTemplate && is_old(file.name)) Move(fresh_ / file.name, file.name);
      Move(fresh_ / kPageTemplate, kPageTemplate);
    } catch (const host::WriteFailure& failure) {
      PutBack(failure);
    }
    host::SyncDirectory(site_);
    return RemoveOldFiles(files, manifest, old_names, record);
  }

 private:
  struct Moved {
    std::string name;
    bool replaced;
  };

  void Move(const fs::path& from, std::string_view name) {
    const fs::path to = site_ / name;
    struct stat info {};
    const bool replaced = lstat(to.c_str(), &info) == 0;
    if (replaced) {
      const std::optional<std::string> bytes = ReadPlainFile(to);
      if (!bytes) throw host::WriteFailure("cannot read " + to.string() + " to keep it");
      WriteNew(backup_ / name, *bytes, info.st_mode & 07777);
    }
    const bool moved =
        replaced ? std::rename(from.c_str(), to.c_str()) == 0 : host::RenameNoReplace(from, to);
    if (!moved)
      throw host::WriteFailure("cannot put " + to.string() +
                               " in place: " + host::SystemError(errno));
    moved_.push_back({std::string(name), replaced});
  }

  [[noreturn]] void PutBack(const host::WriteFailure& failure) {
    std::vector<std::string> lines = failure.Lines();
    bool whole = true;
    for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) {
      const fs::path in_site = site_ / it->name;
      const bool back = it->replaced
                            ? std::rename((backup_ / it->name).c_str(), in_site.c_str()) == 0
                            : unlink(in_site.c_str()) == 0;
      if (!back) {
        whole = false;
        lines.push_back("cannot put back the old " + in_site.string() + ": " +
                        host::SystemError(errno));
      }
    }
    if (whole) {
      lines.push_back("the old site is as it was");
      throw host::WriteFailure(lines);
    }
    staging_.Keep();
    lines.push_back("every file is in " + site_.string() +
                    ", some old, some new; the old ones replaced are kept in " + backup_.string());
    throw host::WriteFailure(lines);
  }

  // The new site stands: the old files it no longer names go, and the manifest records what is
  // left. One that cannot go stays recorded, so the next --force still knows the site.
  std::vector<std::string> RemoveOldFiles(std::span<const SiteEntry> files,
                                          const nlohmann::json& manifest,
                                          const std::vector<std::string>& old_names,
                                          std::vector<OwnFile> record) {
    std::vector<std::string> notes;
    bool all_gone = true;
    for (const std::string& name : old_names) {
      if (name == kManifest || std::any_of(files.begin(), files.end(),
                                           [&](const SiteEntry& f) { return f.name == name; }))
        continue;
      const fs::path old = site_ / name;
      const std::optional<std::string> bytes = ReadPlainFile(old);
      if (unlink(old.c_str()) == 0) continue;
      notes.push_back("cannot remove the old site's " + old.string() + ": " +
                      host::SystemError(errno));
      all_gone = false;
      if (bytes) record.push_back({name, host::Sha256Hex(*bytes)});
    }
    const fs::path last = fresh_ / kManifest;
    if (!all_gone) {
      unlink(last.c_str());
      WriteNew(last, ManifestText(manifest, record));
    }
    if (std::rename(last.c_str(), (site_ / kManifest).c_str()) != 0)
      notes.push_back("cannot put the new " + (site_ / kManifest).string() +
                      " in place: " + host::SystemError(errno) +
                      "; the one there records the old files and the new");
    // The removals and the last record are names in the site's directory too: on the disk
    // before the publish says it is done.
    host::SyncDirectory(site_);
    return notes;
  }

  fs::path fresh_;
  fs::path site_;
  Staging& staging_;
  fs::path backup_;
  std::vector<Moved> moved_;
};

}  // namespace

void CheckSitePlace(const fs::path& site, ExistingSite existing) {
  const fs::path named = Named(site);
  const fs::path last = named.filename();
  if (last.empty() || last == "." || last == "..")
    throw host::Refusal(site.string() +
                        ": name the site's own directory, which is made or replaced whole");
  const fs::path parent = ParentOf(site);
  struct stat info {};
  if (stat(parent.c_str(), &info) != 0)
    throw host::ReadFailure(parent.string() + ": " + host::SystemError(errno));
  if (!S_ISDIR(info.st_mode)) throw host::ReadFailure(parent.string() + ": not a directory");
  if (lstat(named.c_str(), &info) != 0) {
    if (errno == ENOENT) return;
    throw host::ReadFailure(named.string() + ": " + host::SystemError(errno));
  }
  if (existing == ExistingSite::kRefuse)
    throw host::Refusal(named.string() + " exists; give --force to replace it");
  if (S_ISLNK(info.st_mode))
    throw host::Refusal(named.string() +
                        " is a symbolic link; name the directory it points to instead");
  if (!S_ISDIR(info.st_mode))
    throw host::Refusal(named.string() + " is not a directory; it is left as it is");
  const std::vector<std::string> foreign = NotOurOwn(named);
  if (!foreign.empty())
    throw host::Refusal(named.string() + " holds what career-publish did not write (" +
                        NamedForRefusal(foreign) + "); it is left as it is");
}

std::vector<std::string> WriteSite(const fs::path& site, std::span<const SiteEntry> files,
                                   const nlohmann::json& manifest, ExistingSite existing,
                                   const SiteCheck& check) {
  CheckSitePlace(site, existing);
  const fs::path named = Named(site);
  const fs::path parent = ParentOf(site);
  const host::EndingSignalsHeld held;
  std::vector<std::string> notes = RemoveLeftovers(parent);
  struct stat old {};
  const bool replacing = existing == ExistingSite::kReplace && lstat(named.c_str(), &old) == 0;
  Staging staging(parent);
  const fs::path fresh = staging.MakeSite(replacing ? &old : nullptr);
  for (const SiteEntry& file : files) WriteNew(fresh / file.name, file.contents);
  WriteNew(fresh / kManifest, ManifestText(manifest, RecordOf(files)));
  host::SyncDirectory(fresh);
  std::vector<std::string> problems = check(fresh);
  if (!problems.empty()) {
    problems.insert(problems.begin(),
                    "the written site does not pass the check, so it was not put in place:");
    throw host::WriteFailure(problems);
  }
  if (!replacing) {
    if (!host::RenameNoReplace(fresh, named))
      throw host::WriteFailure("cannot write " + named.string() + ": " + host::SystemError(errno));
  } else {
    if (chmod(fresh.c_str(), old.st_mode & 07777) != 0) CannotWriteIn(staging.Path(), errno);
    if (!host::ExchangeEntries(fresh, named)) {
      if (errno != EINVAL)
        throw host::WriteFailure("cannot replace " + named.string() + ": " +
                                 host::SystemError(errno));
      // Files are moved out of the new directory one by one, which its final mode may forbid.
      if (chmod(fresh.c_str(), S_IRWXU) != 0) CannotWriteIn(staging.Path(), errno);
      std::vector<std::string> more =
          FileByFileReplacement(fresh, named, staging).Run(files, manifest);
      notes.insert(notes.end(), more.begin(), more.end());
    }
  }
  host::SyncDirectory(parent);
  return notes;
}

}  // namespace publish
