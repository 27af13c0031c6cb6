/*
 * Lists directories and opens files as byte sources, on the host through POSIX calls or from
 * contents held in memory. Both host directories use the same two helpers and differ in the path
 * they pass. A failed open returns null and sets the error number, while a failed read throws
 * without a file name, which DataFile::Attach adds.
 */
#include "pc/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pc/run_time_error.h"

namespace pc {
namespace {

class PosixFile final : public ByteSource {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { close(fd_); }
  size_t Read(uint8_t* into, size_t capacity) override {
    for (;;) {
      const ssize_t got = read(fd_, into, capacity);
      if (got >= 0) return static_cast<size_t>(got);
      // A signal can interrupt a read before it delivers anything, so that case alone is tried
      // again.
      if (errno != EINTR) throw RunTimeError(kPathFileAccessError);
    }
  }

 private:
  int fd_;
};

// Holds a view of the text, not a copy, so the text must outlive the source.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string_view text) : text_(text) {}
  size_t Read(uint8_t* into, size_t capacity) override {
    // The position never passes the size, so at the end the count is 0, which tells the reader to
    // stop.
    const size_t count = std::min(capacity, text_.size() - position_);
    std::memcpy(into, text_.data() + position_, count);
    position_ += count;
    return count;
  }

 private:
  std::string_view text_;
  size_t position_ = 0;
};

std::vector<std::string> ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  DIR* directory = opendir(path.c_str());
  if (directory == nullptr) return names;
  while (const dirent* entry = readdir(directory)) names.emplace_back(entry->d_name);
  closedir(directory);
  // readdir promises no order; sorting makes the first match ignoring case in FindOnDisk
  // predictable.
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<ByteSource> OpenRegularFile(const std::string& name, int16_t& error) {
  // A directory, a device or a fifo is no data file: only regular files are opened, and never
  // in a way that could block.
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = errno == ENOENT ? kFileNotFound : kPathFileAccessError;
    return nullptr;
  }
  struct stat info {};
  // Asking about the open descriptor, not the name, describes the very file that will be read.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    error = kPathFileAccessError;
    return nullptr;
  }
  // Non-blocking mode matters for the open, where a fifo could wait for a writer; reads then block
  // as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<PosixFile>(fd);
}

}  // namespace

std::vector<std::string> CurrentDirectory::ListNames() const {
  return ListDirectory(".");
}

std::unique_ptr<ByteSource> CurrentDirectory::Open(std::string_view exact_name, int16_t& error) {
  return OpenRegularFile(std::string(exact_name), error);
}

std::vector<std::string> NamedDirectory::ListNames() const {
  return ListDirectory(path_);
}

std::unique_ptr<ByteSource> NamedDirectory::Open(std::string_view exact_name, int16_t& error) {
  return OpenRegularFile(path_ + "/" + std::string(exact_name), error);
}

std::vector<std::string> VirtualFileSystem::ListNames() const {
  std::vector<std::string> names;
  for (const auto& [name, contents] : files_) names.push_back(name);
  return names;
}

std::unique_ptr<ByteSource> VirtualFileSystem::Open(std::string_view exact_name, int16_t& error) {
  const auto found = files_.find(exact_name);
  if (found == files_.end()) {
    error = kFileNotFound;
    return nullptr;
  }
  // Checked after the lookup, so a name that does not exist gives 53 even when it is listed as
  // unreadable.
  if (std::find(unreadable_.begin(), unreadable_.end(), exact_name) != unreadable_.end()) {
    error = kPathFileAccessError;
    return nullptr;
  }
  ++open_count_;
  return std::make_unique<StringSource>(found->second);
}

}  // namespace pc
