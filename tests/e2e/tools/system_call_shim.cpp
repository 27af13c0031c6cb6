// Loaded with LD_PRELOAD into career-publish by the end-to-end tests, to stand for what a test
// cannot arrange on its own machine:
//   CAREER_TEST_KILL_AT=N         SIGKILL just before the N-th call that changes a file or a
//                                 directory (counted from 1), so a sweep stops a publish at
//                                 every such call;
//   CAREER_TEST_NO_RENAME_FLAGS=1 renameat2 with any flag fails with EINVAL, as on a file system
//                                 that cannot swap entries (NFS, FAT, many FUSE ones);
//   CAREER_TEST_FAIL_FSYNC=1      fsync and fdatasync fail with EIO, as on a disk that cannot
//                                 keep the data;
//   CAREER_TEST_SKIP_SYNC=1       fsync and fdatasync succeed at once: a SIGKILL loses nothing
//                                 the kernel holds, so a sweep of kills need not wait for the
//                                 disk, which a busy machine makes slow;
//   CAREER_TEST_FAIL_RENAME=N     the N-th rename (counted from 1) fails with EIO, and with
//   CAREER_TEST_FAIL_RENAMES=M    the M-1 after it too (0: every one after it).
//   CAREER_TEST_APPEAR_AT=PATH    an empty directory PATH is made just before the first
//                                 renameat2, as by another program while the site is written.
//   CAREER_TEST_TRACE=FILE        each fsync and rename is written to FILE as it happens, one
//                                 line each, paths made absolute: "fsync PATH", "rename FROM TO".
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long Setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? 0 : std::atol(value);
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// A call that changes the file system is about to be made.
void Changing() {
  static const long kill_at = Setting("CAREER_TEST_KILL_AT");
  static long calls = 0;
  if (kill_at > 0 && ++calls == kill_at) raise(SIGKILL);
}

// Whether this rename is to fail.
bool FailRename() {
  static const long first = Setting("CAREER_TEST_FAIL_RENAME");
  static const long count =
      std::getenv("CAREER_TEST_FAIL_RENAMES") == nullptr ? 1 : Setting("CAREER_TEST_FAIL_RENAMES");
  static long renames = 0;
  ++renames;
  if (first <= 0 || renames < first || (count > 0 && renames >= first + count)) return false;
  errno = EIO;
  return true;
}

std::string Absolute(const char* path) {
  if (path[0] == '/') return path;
  std::array<char, PATH_MAX> here{};
  return std::string(getcwd(here.data(), here.size()) == nullptr ? "?" : here.data()) + "/" + path;
}

const char* TraceFile() {
  static const char* const trace = std::getenv("CAREER_TEST_TRACE");
  return trace;
}

void Trace(const std::string& line) {
  const char* const trace = TraceFile();
  static const int fd = Real<int (*)(const char*, int, ...)>("open")(
      trace, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  const std::string text = line + "\n";
  Real<ssize_t (*)(int, const void*, size_t)>("write")(fd, text.data(), text.size());
}

void TraceSync(int fd) {
  if (TraceFile() == nullptr) return;
  std::array<char, PATH_MAX> path{};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = readlink(link.c_str(), path.data(), path.size() - 1);
  Trace("fsync " + std::string(path.data(), length < 0 ? 0 : static_cast<size_t>(length)));
}

void TraceRename(const char* from, const char* to) {
  if (TraceFile() == nullptr) return;
  Trace("rename " + Absolute(from) + " " + Absolute(to));
}

bool SkipSync() {
  static const bool skip = Setting("CAREER_TEST_SKIP_SYNC") != 0;
  return skip;
}

bool Writes(int flags) {
  return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

// An open that may change a file is a point to stop at; the mode stands among the arguments only
// where the file may be made.
mode_t Opening(int flags, va_list arguments) {
  if (Writes(flags)) Changing();
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the C library's own argument list
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
}

}  // namespace

// NOLINTBEGIN(readability-identifier-naming,cppcoreguidelines-pro-type-vararg): the C library's
// own names and signatures
extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = Opening(flags, arguments);
  va_end(arguments);
  static const auto real = Real<int (*)(const char*, int, ...)>("open");
  return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = Opening(flags, arguments);
  va_end(arguments);
  static const auto real = Real<int (*)(const char*, int, ...)>("open64");
  return real(path, flags, mode);
}

int openat(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = Opening(flags, arguments);
  va_end(arguments);
  static const auto real = Real<int (*)(int, const char*, int, ...)>("openat");
  return real(directory, path, flags, mode);
}

ssize_t write(int fd, const void* bytes, size_t count) {
  Changing();
  static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  return real(fd, bytes, count);
}

int fsync(int fd) {
  Changing();
  if (SkipSync()) return 0;
  static const bool fail = Setting("CAREER_TEST_FAIL_FSYNC") != 0;
  struct stat info {};
  if (fail && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    errno = EIO;
    return -1;
  }
  static const auto real = Real<int (*)(int)>("fsync");
  const int synced = real(fd);
  if (synced == 0) TraceSync(fd);
  return synced;
}

int fdatasync(int fd) {
  Changing();
  if (SkipSync()) return 0;
  static const bool fail = Setting("CAREER_TEST_FAIL_FSYNC") != 0;
  if (fail) {
    errno = EIO;
    return -1;
  }
  static const auto real = Real<int (*)(int)>("fdatasync");
  const int synced = real(fd);
  if (synced == 0) TraceSync(fd);
  return synced;
}

int mkdir(const char* path, mode_t mode) {
  Changing();
  static const auto real = Real<int (*)(const char*, mode_t)>("mkdir");
  return real(path, mode);
}

char* mkdtemp(char* pattern) {
  Changing();
  static const auto real = Real<char* (*)(char*)>("mkdtemp");
  return real(pattern);
}

int rename(const char* from, const char* to) {
  Changing();
  if (FailRename()) return -1;
  static const auto real = Real<int (*)(const char*, const char*)>("rename");
  const int renamed = real(from, to);
  if (renamed == 0) TraceRename(from, to);
  return renamed;
}

int renameat2(int from_directory, const char* from, int to_directory, const char* to,
              unsigned int flags) {
  static const char* const appear = std::getenv("CAREER_TEST_APPEAR_AT");
  static bool appeared = false;
  if (appear != nullptr && !appeared) {
    appeared = true;
    Real<int (*)(const char*, mode_t)>("mkdir")(appear, 0777);
  }
  static const bool no_flags = Setting("CAREER_TEST_NO_RENAME_FLAGS") != 0;
  if (no_flags && flags != 0) {
    errno = EINVAL;
    return -1;
  }
  Changing();
  if (FailRename()) return -1;
  static const auto real =
      Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  const int renamed = real(from_directory, from, to_directory, to, flags);
  if (renamed == 0) TraceRename(from, to);
  return renamed;
}

int unlink(const char* path) {
  Changing();
  static const auto real = Real<int (*)(const char*)>("unlink");
  return real(path);
}

int unlinkat(int directory, const char* path, int flags) {
  Changing();
  static const auto real = Real<int (*)(int, const char*, int)>("unlinkat");
  return real(directory, path, flags);
}

int rmdir(const char* path) {
  Changing();
  static const auto real = Real<int (*)(const char*)>("rmdir");
  return real(path);
}

int remove(const char* path) {
  Changing();
  static const auto real = Real<int (*)(const char*)>("remove");
  return real(path);
}

int chmod(const char* path, mode_t mode) {
  Changing();
  static const auto real = Real<int (*)(const char*, mode_t)>("chmod");
  return real(path, mode);
}

int fchmod(int fd, mode_t mode) {
  Changing();
  static const auto real = Real<int (*)(int, mode_t)>("fchmod");
  return real(fd, mode);
}

int chown(const char* path, uid_t owner, gid_t group) {
  Changing();
  static const auto real = Real<int (*)(const char*, uid_t, gid_t)>("chown");
  return real(path, owner, group);
}

}  // extern "C"
// NOLINTEND(readability-identifier-naming,cppcoreguidelines-pro-type-vararg)
