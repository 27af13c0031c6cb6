#include "import/importer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "host/current_directory.h"
#include "host/written_files.h"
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
    const std::string found = dos.FindOnDisk(file.name);
    NewFile next{file.name, found.empty() ? std::string(file.name) : found, file.contents,
                 !found.empty()};
    if (next.replaces) {
      const fs::path path = directory / found;
      struct stat info {};
      if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        throw host::WriteFailure(path.string() + " is not a regular file; it is left as it is");
      if (!force) refused.push_back(path.string() + " exists; give --force to replace it");
    }
    placed.push_back(std::move(next));
  }
  if (!refused.empty()) throw host::WriteFailure(refused);
  return placed;
}

// The output directory, made where it is missing and its parent is there (as `cp -r` makes
// its target); gives whether it was made, so a failed import can take it away again.
bool MakeDirectoryIfMissing(const fs::path& directory) {
  struct stat info {};
  if (stat(directory.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) throw host::WriteFailure(directory.string() + ": not a directory");
    return false;
  }
  if (errno != ENOENT) throw host::WriteFailure(directory.string() + ": " + SystemError(errno));
  if (mkdir(directory.c_str(), 0777) == 0) return true;
  const int error = errno;
  if (error == EEXIST) return false;  // made by another import just now; the lock tells which
  if (error == ENOENT)
    throw host::WriteFailure(directory.string() + ": " + SystemError(error) +
                             " (its parent directory is missing too)");
  throw host::WriteFailure("cannot make " + directory.string() + ": " + SystemError(error));
}

void CheckStaged(const fs::path& staging, const Verifier& verify) {
  const VerifyResult result = verify(staging);
  if (result.Passed()) return;
  std::vector<std::string> problems = {
      "the written files do not pass the check, so none was put in place:"};
  problems.insert(problems.end(), result.errors.begin(), result.errors.end());
  throw host::WriteFailure(problems);
}

ImportStatus Import(const ImportRequest& request, const Verifier& verify, Messages& messages) {
  const std::string input = request.input.string();
  Diagnostics diagnostics;
  std::vector<ResumeFile> files;
  try {
    // The input's bytes go once they are parsed: the document keeps what is read of them.
    const JsonDocument document = ParseJsonResume(ReadInput(request.input));
    files = BuildResumeFiles(document, request.options, diagnostics);
  } catch (const InputError& error) {
    messages.Line(InputErrorLine(input, error));
    return ImportStatus::kNothingWritten;
  }
  bool made = false;
  try {
    made = MakeDirectoryIfMissing(request.directory);
    const DirectoryLock lock(request.directory);
    for (const std::string& done : FinishStoppedImports(request.directory))
      messages.Line(std::string(kProgram) + ": " + done);
    const std::vector<NewFile> placed = Place(files, request.directory, request.force);
    for (const Warning& warning : diagnostics.Shown())
      messages.Line(input + ": warning: " + (warning.path.empty() ? "" : warning.path + ": ") +
                    warning.message);
    // An interrupt waits until the files are in place or cleaned up, so an interrupted run
    // leaves nothing behind for the next to complete or remove.
    const host::EndingSignalsHeld held;
    PutInPlace(request.directory, placed,
               [&](const fs::path& staging) { CheckStaged(staging, verify); });
  } catch (const host::WriteFailure& failure) {
    messages.Errors(failure.Lines());
    if (made) rmdir(request.directory.c_str());
    return ImportStatus::kNothingWritten;
  } catch (const fs::filesystem_error& failure) {
    messages.Errors({failure.what()});
    if (made) rmdir(request.directory.c_str());
    return ImportStatus::kNothingWritten;
  }
  return ImportStatus::kWritten;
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
  return ImportStatus::kNothingWritten;
}

}  // namespace import_resume
