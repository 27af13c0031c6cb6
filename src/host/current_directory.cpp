/*
 * Lists directories and opens their regular files over POSIX calls, for the process's current
 * directory and for one given by path. Both classes hand the work to the same helpers and differ
 * in the path, the safe points and whether linked files can be refused. Failure to list throws,
 * while failure to open returns null with a code in `error`. An opened file owns its descriptor
 * and throws when a later read fails or yields more than its size at opening.
 */
#include "host/current_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pc/run_time_error.h"

namespace host {
namespace {

// Entries listed between two safe points, for a directory with very many.
constexpr size_t kEntriesBetweenSafePoints = 1024;

// Owns the descriptor and closes it on destruction, so a copy would close it twice. The safe
// points are held by reference and must outlive the file.
class PosixFile final : public pc::ByteSource {
 public:
  PosixFile(int fd, std::string name, size_t size, pc::SafePoints& signals)
      : fd_(fd), name_(std::move(name)), size_(size), signals_(signals) {}
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;
  ~PosixFile() override { close(fd_); }

  size_t Read(uint8_t* into, size_t capacity) override {
    // Counted over calls, so small reads add up: sixteen of 4 KiB make 64 KiB, and the seventeenth
    // call reaches a safe point before it reads.
    if (since_safe_point_ >= kBytesBetweenSafePoints) {
      since_safe_point_ = 0;
      signals_.ReachSafePoint();
    }
    const size_t got = ReadSome(into, std::min(capacity, kBytesBetweenSafePoints));
    read_ += got;
    since_safe_point_ += got;
    // The size is the one fstat gave at opening. A file that has grown since, or one that reports
    // 0 yet has data, ends here.
    if (read_ > size_) throw pc::RunTimeError(pc::kOutOfMemory, name_);
    return got;
  }

 private:
  size_t ReadSome(uint8_t* into, size_t capacity) {
    for (;;) {
      const ssize_t got = read(fd_, into, capacity);
      if (got >= 0) return static_cast<size_t>(got);
      // EINTR means a signal came before any byte was read, so nothing is lost by trying again.
      if (errno != EINTR) throw pc::RunTimeError(pc::kPathFileAccessError, name_);
      signals_.ReachSafePoint();
    }
  }

  int fd_;
  std::string name_;
  size_t size_;
  pc::SafePoints& signals_;
  size_t read_ = 0;
  size_t since_safe_point_ = 0;
};

// The directory as a report names it: its whole path where that can still be found.
std::string DirectoryName() {
  std::string path(4096, '\0');
  if (getcwd(path.data(), path.size()) == nullptr) return ".";
  path.resize(path.find('\0'));
  return path;
}

[[noreturn]] void CannotList(const std::string& path) {
  throw pc::RunTimeError(pc::kPathFileAccessError, path == "." ? DirectoryName() : path);
}

// A tool outside the terminal has no signals to act on between reads.
class NoSafePoints final : public pc::SafePoints {
 public:
  void ReachSafePoint() override {}
  int WakeFd() const override { return -1; }
  pc::CommandInterruption ReachSafePointDuringCommand() override {
    return pc::CommandInterruption::kNone;
  }
};

NoSafePoints no_safe_points;  // NOLINT: stateless, shared by every named directory

std::vector<std::string> ListDirectory(const std::string& path, pc::SafePoints& signals) {
  std::vector<std::string> names;
  DIR* directory = opendir(path.c_str());
  if (directory == nullptr) CannotList(path);
  for (;;) {
    // readdir returns null both at the end and on failure, and only errno tells them apart, so it
    // is cleared before each call.
    errno = 0;
    const dirent* entry = readdir(directory);
    if (entry == nullptr) break;
    names.emplace_back(entry->d_name);
    if (names.size() % kEntriesBetweenSafePoints == 0) signals.ReachSafePoint();
  }
  // Kept before closedir, which may change errno.
  const int list_error = errno;
  closedir(directory);
  if (list_error != 0) CannotList(path);
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<pc::ByteSource> OpenRegularFile(const std::string& name, pc::SafePoints& signals,
                                                int16_t& error,
                                                LinkedFiles linked = LinkedFiles::kOpened) {
  // A directory, a device or a fifo is no data file: only regular files are opened, and never
  // in a way that could block.
  const int no_link = linked == LinkedFiles::kRefused ? O_NOFOLLOW : 0;
  // Without O_NONBLOCK, opening a fifo that has no writer would wait for one. O_NOFOLLOW makes
  // open fail on a symbolic link, which becomes error 75 below.
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | no_link);
  if (fd < 0) {
    error = errno == ENOENT ? pc::kFileNotFound : pc::kPathFileAccessError;
    return nullptr;
  }
  struct stat info {};
  // Checked on the descriptor rather than the name, so what is checked is what will be read even
  // if the name is replaced meanwhile.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      (linked == LinkedFiles::kRefused && info.st_nlink > 1)) {
    close(fd);
    error = pc::kPathFileAccessError;
    return nullptr;
  }
  if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > pc::kLargestFileBytes) {
    close(fd);
    error = pc::kOutOfMemory;
    return nullptr;
  }
  // Only the opening had to be non-blocking.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<PosixFile>(fd, name, static_cast<size_t>(info.st_size), signals);
}

// The entry itself, never what a link reaches; one that cannot be looked at has no facts to add.
pc::EntryFacts FactsOf(const std::string& path) {
  pc::EntryFacts facts;
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return facts;
  facts.names = info.st_nlink;
  if (!S_ISLNK(info.st_mode)) return facts;
  facts.symbolic_link = true;
  std::string target(4096, '\0');
  // readlink adds no terminator; its count is the only sign of where the target ends.
  const ssize_t length = readlink(path.c_str(), target.data(), target.size());
  if (length >= 0)
    target.resize(static_cast<size_t>(length));
  else
    target.clear();
  facts.link_target = std::move(target);
  facts.names = 1;  // a link's own count says nothing of the file it reaches
  return facts;
}

}  // namespace

std::vector<std::string> CurrentDirectory::ListNames() const {
  return ListDirectory(".", signals_);
}

std::unique_ptr<pc::ByteSource> CurrentDirectory::Open(std::string_view exact_name,
                                                       int16_t& error) {
  return OpenRegularFile(std::string(exact_name), signals_, error);
}

pc::EntryFacts CurrentDirectory::Facts(std::string_view exact_name) const {
  return FactsOf(std::string(exact_name));
}

NamedDirectory::NamedDirectory(std::string path, LinkedFiles linked)
    : path_(std::move(path)), linked_(linked) {}

std::vector<std::string> NamedDirectory::ListNames() const {
  return ListDirectory(path_, no_safe_points);
}

std::unique_ptr<pc::ByteSource> NamedDirectory::Open(std::string_view exact_name, int16_t& error) {
  return OpenRegularFile(path_ + "/" + std::string(exact_name), no_safe_points, error, linked_);
}

pc::EntryFacts NamedDirectory::Facts(std::string_view exact_name) const {
  return FactsOf(path_ + "/" + std::string(exact_name));
}

bool EnterDirectory(const std::string& path, pc::MessageCharset charset, std::string& problem) {
  // Changes the directory of the whole process, so relative names and a CurrentDirectory's listing
  // of "." follow it from then on.
  if (chdir(path.c_str()) == 0) return true;
  problem = "cannot open the resume directory " + pc::QuotedForMessage(path, charset) + ": " +
            std::strerror(errno);
  return false;
}

}  // namespace host
