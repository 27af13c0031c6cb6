#include "publish/preview.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host/ending_signals.h"
#include "host/written_files.h"
#include "http/site_server.h"
#include "pc/message_text.h"
#include "publish/site_headers.h"
#include "publish/site_size.h"
#include "resume/file_names.h"

namespace publish {
namespace {

namespace fs = std::filesystem;

// How often the resume's files are looked at; a change is published once two looks in a row
// agree, so a file written in steps (an editor's save, an import) goes out whole.
constexpr std::chrono::milliseconds kLookEvery{250};

void Say(std::ostream& stream, std::string_view line, pc::MessageCharset charset) {
  stream << pc::EscapedForMessage(line, charset) << std::endl;
}

// What a change to one of the resume's files changes: its entry, what it points to, its size
// and its times.
struct Stamp {
  std::string name;
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  off_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
  bool operator==(const Stamp&) const = default;
};

int64_t Nanoseconds(const timespec& time) {
  constexpr int64_t kBillion = 1'000'000'000;
  return static_cast<int64_t>(time.tv_sec) * kBillion + time.tv_nsec;
}

Stamp StampOf(std::string name, const struct stat& info) {
  return {std::move(name),
          info.st_dev,
          info.st_ino,
          info.st_mode,
          info.st_size,
          Nanoseconds(info.st_mtim),
          Nanoseconds(info.st_ctim)};
}

// The resume's files as they stand (a link both as itself and as what it points to), in order
// of name.
std::vector<Stamp> StampsOf(const fs::path& resume) {
  std::vector<Stamp> stamps;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(resume, error)) {
    const std::string name = entry.path().filename().string();
    if (!resume::IsResumeFile(name)) continue;
    struct stat info {};
    if (lstat(entry.path().c_str(), &info) == 0) stamps.push_back(StampOf(name, info));
    if (S_ISLNK(info.st_mode) && stat(entry.path().c_str(), &info) == 0)
      stamps.push_back(StampOf(name, info));
  }
  std::sort(stamps.begin(), stamps.end(),
            [](const Stamp& a, const Stamp& b) { return a.name < b.name; });
  return stamps;
}

// A private directory under the system's temporary one holding the versions served, removed
// with all of them.
class PreviewDirectory {
 public:
  PreviewDirectory() {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    std::string pattern =
        ((error ? fs::path("/tmp") : temporary) / "career-publish-preview-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw host::WriteFailure("cannot make a temporary directory in " +
                               fs::path(pattern).parent_path().string() + ": " +
                               std::strerror(errno));
    path_ = pattern;
  }
  ~PreviewDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  PreviewDirectory(const PreviewDirectory&) = delete;
  PreviewDirectory& operator=(const PreviewDirectory&) = delete;

  fs::path Version(unsigned version) const { return path_ / std::to_string(version); }

 private:
  fs::path path_;
};

// The resume published as `version` into its own directory; its size when it was written.
std::optional<SiteSize> PublishVersion(const PublishRequest& given, const PreviewDirectory& into,
                                       unsigned version, std::ostream& err) {
  PublishRequest request = given;
  request.site = into.Version(version);
  request.force = false;
  request.reload_version = version;
  if (RunPublish(request, err) != PublishStatus::kWritten) return std::nullopt;
  return MeasureSite(request.site);
}

}  // namespace

std::optional<ServeAddress> ParseServeAddress(std::string_view text) {
  ServeAddress address;
  std::string_view port = text;
  if (text.starts_with('[')) {
    const size_t close = text.find("]:");
    if (close == std::string_view::npos || close == 1) return std::nullopt;
    address.host = std::string(text.substr(1, close - 1));
    port = text.substr(close + 2);
  } else if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
    if (colon == 0 || text.find(':', colon + 1) != std::string_view::npos) return std::nullopt;
    address.host = std::string(text.substr(0, colon));
    port = text.substr(colon + 1);
  }
  constexpr int kHighestPort = 65535;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), address.port);
  if (port.empty() || error != std::errc() || end != port.data() + port.size() ||
      address.port < 0 || address.port > kHighestPort || port.front() == '+')
    return std::nullopt;
  return address;
}

std::string AddressUrl(std::string_view host, int port) {
  return "http://" + http::HostAndPort(host, port) + "/";
}

int RunPreview(const PublishRequest& request, const ServeAddress& address, std::ostream& out,
               std::ostream& err) {
  const pc::MessageCharset charset = request.charset;
  const std::string resume = request.resume.string();
  // Made first, so the server's threads are started with the ending signals held and they all
  // come to the wait below.
  const host::EndingSignalWait signals;
  int ended_by = 0;
  try {
    http::SiteServer server(address.host, address.port, SiteServingRules());
    const PreviewDirectory versions;
    unsigned version = 1;
    std::vector<Stamp> published = StampsOf(request.resume);
    const std::optional<SiteSize> first = PublishVersion(request, versions, version, err);
    if (!first) {
      Say(err, "career-publish: error: nothing to serve until " + resume + " publishes", charset);
      return static_cast<int>(PublishStatus::kNothingWritten);
    }
    server.Serve(versions.Version(version));
    Say(out,
        "career-publish: serving " + resume + " at " + AddressUrl(address.host, server.Port()) +
            " (" + SizeText(*first) + "); Ctrl-C stops",
        charset);
    std::optional<std::vector<Stamp>> settling;
    for (;;) {
      if (const std::optional<int> signal = signals.Wait(kLookEvery)) {
        ended_by = *signal;
        break;
      }
      std::vector<Stamp> now = StampsOf(request.resume);
      if (now == published) {
        settling.reset();
        continue;
      }
      if (!settling || *settling != now) {
        settling = std::move(now);
        continue;
      }
      published = std::move(now);
      settling.reset();
      const std::optional<SiteSize> size = PublishVersion(request, versions, version + 1, err);
      if (!size) {
        Say(err,
            "career-publish: " + resume +
                " changed, but nothing was published; still serving the last version",
            charset);
        continue;
      }
      ++version;
      server.Serve(versions.Version(version));
      // The version before stays a little longer for a reader still loading its files.
      if (version > 2) {
        std::error_code ignored;
        fs::remove_all(versions.Version(version - 2), ignored);
      }
      Say(out,
          "career-publish: " + resume + " changed: published again (" + SizeText(*size) +
              "); the page reloads",
          charset);
    }
    server.Stop();
  } catch (const std::exception& failure) {
    Say(err, std::string("career-publish: error: ") + failure.what(), charset);
    return static_cast<int>(PublishStatus::kNothingWritten);
  }
  Say(out, "career-publish: stopped serving " + resume + "; its preview is removed", charset);
  host::EndAsBy(ended_by);
}

}  // namespace publish
