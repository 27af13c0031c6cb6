#include "import/importer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <new>
#include <optional>

#include "host/content_hash.h"
#include "host/current_directory.h"
#include "host/failures.h"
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

[[noreturn]] void TooLarge() {
  throw InputError("too large: an import reads files under 16 MiB");
}

// The input, read a piece at a time as it is parsed and never past the bound, so a pipe or a
// device that never ends is refused like a large file.
class InputFile {
 public:
  explicit InputFile(const fs::path& input) : fd_(open(input.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) throw InputError("cannot read it: " + host::SystemError(errno));
    struct stat info {};
    if (fstat(fd_, &info) == 0) {
      if (S_ISDIR(info.st_mode)) Fail(EISDIR);
      if (S_ISREG(info.st_mode)) {
        if (static_cast<uint64_t>(info.st_size) > pc::kLargestFileBytes) TooLarge();
        size_ = static_cast<size_t>(info.st_size);
      }
    }
  }
  ~InputFile() { close(fd_); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The size a regular file has; 0 for anything else.
  size_t ExpectedSize() const { return size_; }

  size_t Read(char* into, size_t most) {
    for (;;) {
      const ssize_t got = read(fd_, into, most);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Fail(errno);
      read_ += static_cast<size_t>(got);
      if (read_ > pc::kLargestFileBytes) TooLarge();
      return static_cast<size_t>(got);
    }
  }

 private:
  [[noreturn]] static void Fail(int error) {
    throw InputError("cannot read it: " + host::SystemError(error));
  }

  int fd_;
  size_t size_ = 0;
  size_t read_ = 0;
};

std::string InputErrorLine(const std::string& input, const InputError& error) {
  std::string line = input;
  if (error.Line() > 0)
    line += ":" + std::to_string(error.Line()) + ":" + std::to_string(error.Column());
  line += ": error: ";
  if (!error.Path().empty()) line += error.Path() + ": ";
  return line + error.what();
}

// The bytes of a regular file under the size any resume file has, read without following a
// link; nothing for anything else.
std::optional<std::string> RegularFileBytes(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  bool whole = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
               static_cast<uint64_t>(info.st_size) <= pc::kLargestFileBytes;
  std::string bytes;
  std::vector<char> buffer(64 * 1024);  // on the heap: the import runs on small stacks too
  while (whole) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      whole = got == 0;
      break;
    }
    bytes.append(buffer.data(), static_cast<size_t>(got));
    whole = bytes.size() <= pc::kLargestFileBytes;
  }
  close(fd);
  if (!whole) return std::nullopt;
  return bytes;
}

// The files the last import into the directory wrote, by name, with their SHA-256.
std::map<std::string, std::string, std::less<>> ImportRecord(const fs::path& directory) {
  std::map<std::string, std::string, std::less<>> written;
  const std::optional<std::string> text = RegularFileBytes(directory / kImportRecord);
  if (!text) return written;
  constexpr size_t kHashDigits = 64;
  for (size_t at = 0; at < text->size();) {
    const size_t end = std::min(text->find('\n', at), text->size());
    const std::string_view line = std::string_view(*text).substr(at, end - at);
    if (line.size() > kHashDigits + 2 && line.substr(kHashDigits, 2) == "  ")
      written.emplace(line.substr(kHashDigits + 2), line.substr(0, kHashDigits));
    at = end + 1;
  }
  return written;
}

std::string RecordText(const std::vector<NewFile>& files) {
  std::string text;
  for (const NewFile& file : files)
    text += host::Sha256Hex(file.contents) + "  " + file.target + "\n";
  return text;
}

// The existing resume files --force would replace that are not as the last import wrote them:
// a file of the author's own, or one of the import's changed since by hand.
std::vector<std::string> NotOwnFiles(const fs::path& directory,
                                     const std::vector<NewFile>& placed) {
  const auto record = ImportRecord(directory);
  std::vector<std::string> not_own;
  for (const NewFile& file : placed) {
    if (!file.replaces) continue;
    // Found as the viewer finds a file: a RESUME$.PER is the resume$.per an import wrote.
    const auto written = std::find_if(record.begin(), record.end(), [&](const auto& entry) {
      return pc::SameDosName(entry.first, file.target);
    });
    const std::optional<std::string> bytes = RegularFileBytes(directory / file.target);
    if (written == record.end() || !bytes || host::Sha256Hex(*bytes) != written->second)
      not_own.push_back((directory / file.target).string() +
                        (written == record.end() ? " (not written by career-import)"
                                                 : " (changed since career-import wrote it)"));
  }
  return not_own;
}

// Where each new file goes: under the name the viewer would find for it, so a RESUME$.PER is
// replaced and not left beside a new resume$.per. Last comes the record of them all.
std::vector<NewFile> Place(const std::vector<ResumeFile>& files, const fs::path& directory,
                           bool force, std::string& record) {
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
  if (force) {
    const std::vector<std::string> not_own = NotOwnFiles(directory, placed);
    if (!not_own.empty()) {
      constexpr size_t kNamed = 5;
      std::vector<std::string> lines = {
          directory.string() +
          " holds resume files that are not as career-import wrote them, "
          "and --force replaces only those that are:"};
      for (size_t i = 0; i < not_own.size() && i < kNamed; ++i) lines.push_back("  " + not_own[i]);
      if (not_own.size() > kNamed)
        lines.push_back("  and " + std::to_string(not_own.size() - kNamed) + " more");
      lines.push_back("move them somewhere else (or delete them), then import again");
      throw host::WriteFailure(lines);
    }
  }
  record = RecordText(placed);
  struct stat info {};
  const bool recorded = lstat((directory / kImportRecord).c_str(), &info) == 0;
  placed.push_back({kImportRecord, std::string(kImportRecord), record, recorded});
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
  if (errno != ENOENT)
    throw host::WriteFailure(directory.string() + ": " + host::SystemError(errno));
  if (mkdir(directory.c_str(), 0777) == 0) return true;
  const int error = errno;
  if (error == EEXIST) return false;  // made by another import just now; the lock tells which
  if (error == ENOENT)
    throw host::WriteFailure(directory.string() + ": " + host::SystemError(error) +
                             " (its parent directory is missing too)");
  throw host::WriteFailure("cannot make " + directory.string() + ": " + host::SystemError(error));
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
    InputFile file(request.input);
    const JsonDocument document = ParseJsonResume(
        [&](char* into, size_t most) { return file.Read(into, most); }, file.ExpectedSize());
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
    std::string record;  // the contents the last entry of `placed` points into
    const std::vector<NewFile> placed = Place(files, request.directory, request.force, record);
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
