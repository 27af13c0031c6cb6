/*
 * Creates files, moves directory entries and holds back signals while a caller does so. Writing
 * flushes only the file itself, so the entry that names it, or a later rename, needs the directory
 * flush as well. Writing throws on failure, while renaming and exchanging return false with the
 * reason in errno, to be read before another call changes it.
 */
#include "host/written_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "host/ending_signals.h"

namespace host {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void CannotWrite(const fs::path& path, int error) {
  throw std::system_error(error, std::generic_category(), "cannot write " + path.string());
}

}  // namespace

void WriteNewFile(const fs::path& path, std::string_view contents, std::optional<mode_t> mode) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) CannotWrite(path, errno);
  // The file is still only ours, so a mode it cannot take costs nothing but the mode.
  if (mode) fchmod(fd, *mode & 07777);
  size_t written = 0;
  // A write may take only part: if 4 of 10 bytes go, the next pass offers the 6 from offset 4.
  while (written < contents.size()) {
    const ssize_t put = write(fd, contents.data() + written, contents.size() - written);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write of 0 sets no errno, so EIO stands in; errno is saved before close can change it.
      const int error = put < 0 ? errno : EIO;
      close(fd);
      CannotWrite(path, error);
    }
    written += static_cast<size_t>(put);
  }
  const int synced = fsync(fd) == 0 ? 0 : errno;
  // Closes even after a failed flush, whose error is the one reported.
  const int closed = close(fd) == 0 ? 0 : errno;
  if (synced != 0 || closed != 0) CannotWrite(path, synced != 0 ? synced : closed);
}

bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: the check and the rename are two steps there.
  if (access(to.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool ExchangeEntries(const fs::path& a, const fs::path& b) {
  if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
  if (errno == ENOSYS) errno = EINVAL;
  return false;
}

void SyncDirectory(const fs::path& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : kEndingSignals) sigaddset(&held, signal);
  sigprocmask(SIG_BLOCK, &held, &before_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  // Restores the saved mask instead of unblocking, so signals already blocked beforehand stay
  // blocked.
  sigprocmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace host
