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

class PosixFile final : public pc::ByteSource {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { close(fd_); }
  size_t Read(uint8_t* into, size_t capacity) override {
    for (;;) {
      const ssize_t got = read(fd_, into, capacity);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) throw pc::RunTimeError(pc::kPathFileAccessError);
    }
  }

 private:
  int fd_;
};

std::vector<std::string> ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  DIR* directory = opendir(path.c_str());
  if (directory == nullptr) return names;
  while (const dirent* entry = readdir(directory)) names.emplace_back(entry->d_name);
  closedir(directory);
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<pc::ByteSource> OpenRegularFile(const std::string& name, int16_t& error) {
  // A directory, a device or a fifo is no data file: only regular files are opened, and never
  // in a way that could block.
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = errno == ENOENT ? pc::kFileNotFound : pc::kPathFileAccessError;
    return nullptr;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    error = pc::kPathFileAccessError;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<PosixFile>(fd);
}

}  // namespace

std::vector<std::string> CurrentDirectory::ListNames() const {
  return ListDirectory(".");
}

std::unique_ptr<pc::ByteSource> CurrentDirectory::Open(std::string_view exact_name,
                                                       int16_t& error) {
  return OpenRegularFile(std::string(exact_name), error);
}

std::vector<std::string> NamedDirectory::ListNames() const {
  return ListDirectory(path_);
}

std::unique_ptr<pc::ByteSource> NamedDirectory::Open(std::string_view exact_name, int16_t& error) {
  return OpenRegularFile(path_ + "/" + std::string(exact_name), error);
}

bool EnterDirectory(const std::string& path, std::string& problem) {
  if (chdir(path.c_str()) == 0) return true;
  problem = "cannot open the resume directory '" + path + "': " + std::strerror(errno);
  return false;
}

}  // namespace host
