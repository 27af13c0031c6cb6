#include "import/importer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "host/current_directory.h"
#include "import/json_resume.h"
#include "import/replacement.h"
#include "import/resume_files.h"
#include "pc/dos_files.h"
#include "pc/file_system.h"

namespace import_resume {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgram = "career-import";
constexpr size_t kReadChunk = 64 * 1024;

std::string SystemError(int error) {
  return std::strerror(error);
}

// Every line goes out with what a terminal would act on written out, in the locale's charset.
class Messages {
 public:
  Messages(std::ostream& out, pc::MessageCharset charset) : out_(out), charset_(charset) {}
  void Line(std::string_view line) { out_ << pc::EscapedForMessage(line, charset_) << "\n"; }
  void Errors(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Line(std::string(kProgram) + ": error: " + line);
  }

 private:
  std::ostream& out_;
  pc::MessageCharset charset_;
};

class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() { close(fd_); }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  int fd_;
};

[[noreturn]] void TooLarge() {
  throw InputError("too large: an import reads files under 16 MiB");
}

// The whole input, read in pieces on the heap and never past the bound, so a pipe or a device
// that never ends is refused like a large file.
std::string ReadInput(const fs::path& input) {
  const int fd = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw InputError("cannot read it: " + SystemError(errno));
  const FileCloser closer(fd);
  struct stat info {};
  if (fstat(fd, &info) == 0) {
    if (S_ISDIR(info.st_mode)) throw InputError("cannot read it: " + SystemError(EISDIR));
    if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > pc::kLargestFileBytes)
      TooLarge();
  }
  std::string bytes;
  for (;;) {
    const size_t size = bytes.size();
    bytes.resize(size + kReadChunk);
    const ssize_t got = read(fd, bytes.data() + size, kReadChunk);
    if (got < 0 && errno == EINTR) {
      bytes.resize(size);
      continue;
    }
    if (got < 0) throw InputError("cannot read it: " + SystemError(errno));
    bytes.resize(size + static_cast<size_t>(got));
    if (bytes.size() > pc::kLargestFileBytes) TooLarge();
    if (got == 0) break;
  }
  bytes.shrink_to_fit();
  return bytes;
}

std::string InputErrorLine(const std::string& input, const InputError& error) {
  std::string line = input;
  if (error.Line() > 0)
    line += ":" + std::to_string(error.Line()) + ":" + std::to_string(error.Column());
  line += ": error: ";
  if (!error.Path().empty()) line += error.Path() + ": ";
  return line + error.what();
}

// Where each new file goes: under the name the viewer would find for it, so a RESUME$.PER is
// replaced and not left beside a new resume$.per.
std::vector<NewFile> Place(const std::vector<ResumeFile>& files, const fs::path& directory,
                           bool force) {
  host::NamedDirectory on_disk(directory.string());
  pc::DosFiles const dos(on_disk);
  std::vector<NewFile> placed;
  std::vector<std::string> refused;
  for (const ResumeFile& file : files) {
    const std::string found = dos.FindOnDisk(file.Name);
    NewFile next{file.Name, found.empty() ? std::string(file.Name) : found, file.Contents,
                 !found.empty()};
    if (next.Replaces) {
      const fs::path path = directory / found;
      struct stat info {};
      if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        throw OutputError(path.string() + " is not a regular file; it is left as it is");
      if (!force) refused.push_back(path.string() + " exists; give --force to replace it");
    }
    placed.push_back(std::move(next));
  }
  if (!refused.empty()) throw OutputError(refused);
  return placed;
}

// The output directory, made where it is missing and its parent is there (as `cp -r` makes
// its target); gives whether it was made, so a failed import can take it away again.
bool MakeDirectoryIfMissing(const fs::path& directory) {
  struct stat info {};
  if (stat(directory.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) throw OutputError(directory.string() + ": not a directory");
    return false;
  }
  if (errno != ENOENT) throw OutputError(directory.string() + ": " + SystemError(errno));
  if (mkdir(directory.c_str(), 0777) == 0) return true;
  const int error = errno;
  if (error == EEXIST) return false;  // made by another import just now; the lock tells which
  if (error == ENOENT)
    throw OutputError(directory.string() + ": " + SystemError(error) +
                      " (its parent directory is missing too)");
  throw OutputError("cannot make " + directory.string() + ": " + SystemError(error));
}

// Keeps an interrupt from stopping the import between writing and cleaning up, so an
// interrupted run leaves nothing behind for the next to complete or remove.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int const signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_{};
};

void CheckStaged(const fs::path& staging, const Verifier& verify) {
  const VerifyResult result = verify(staging);
  if (result.Passed()) return;
  std::vector<std::string> problems = {
      "the written files do not pass the check, so none was put in place:"};
  problems.insert(problems.end(), result.Errors.begin(), result.Errors.end());
  throw OutputError(problems);
}

ImportStatus Import(const ImportRequest& request, const Verifier& verify, Messages& messages) {
  const std::string input = request.Input.string();
  Diagnostics diagnostics;
  std::vector<ResumeFile> files;
  try {
    files =
        BuildResumeFiles(ParseJsonResume(ReadInput(request.Input)), request.Options, diagnostics);
  } catch (const InputError& error) {
    messages.Line(InputErrorLine(input, error));
    return ImportStatus::NothingWritten;
  }
  bool made = false;
  try {
    made = MakeDirectoryIfMissing(request.Directory);
    const DirectoryLock lock(request.Directory);
    for (const std::string& done : FinishStoppedImports(request.Directory))
      messages.Line(std::string(kProgram) + ": " + done);
    const std::vector<NewFile> placed = Place(files, request.Directory, request.Force);
    for (const Warning& warning : ShownWarnings(diagnostics.Warnings()))
      messages.Line(input + ": warning: " + (warning.Path.empty() ? "" : warning.Path + ": ") +
                    warning.Message);
    const SignalsHeld held;
    PutInPlace(request.Directory, placed,
               [&](const fs::path& staging) { CheckStaged(staging, verify); });
  } catch (const OutputError& failure) {
    messages.Errors(failure.Lines());
    if (made) rmdir(request.Directory.c_str());
    return ImportStatus::NothingWritten;
  } catch (const fs::filesystem_error& failure) {
    messages.Errors({failure.what()});
    if (made) rmdir(request.Directory.c_str());
    return ImportStatus::NothingWritten;
  }
  return ImportStatus::Written;
}

}  // namespace

ImportStatus RunImport(const ImportRequest& request, const Verifier& verify, std::ostream& messages,
                       pc::MessageCharset charset) {
  Messages out(messages, charset);
  try {
    return Import(request, verify, out);
  } catch (const std::bad_alloc&) {
    out.Errors({"out of memory"});
  } catch (const std::exception& failure) {
    out.Errors({failure.what()});
  }
  return ImportStatus::NothingWritten;
}

}  // namespace import_resume
