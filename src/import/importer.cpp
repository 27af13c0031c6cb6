#include "import/importer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "host/current_directory.h"
#include "import/json_resume.h"
#include "import/resume_files.h"
#include "pc/dos_files.h"

namespace import_resume {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgram = "career-import";
constexpr std::string_view kTemporaryPattern = ".career-import-XXXXXX";
constexpr std::string_view kBackups = "replaced";

// A reason the files cannot be written; each line becomes one error line.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& line) : Failure(std::vector<std::string>{line}) {}
  explicit Failure(std::vector<std::string> lines)
      : std::runtime_error(lines.front()), lines_(std::move(lines)) {}
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

std::string SystemError(int error) {
  return std::strerror(error);
}

std::string ReadInput(const fs::path& input) {
  const int fd = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw InputError("cannot read it: " + SystemError(errno));
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    throw InputError("cannot read it: " + SystemError(EISDIR));
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd);
      throw InputError("cannot read it: " + SystemError(error));
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return bytes;
}

void PrintInputError(std::ostream& messages, const std::string& input, const InputError& error) {
  messages << input;
  if (error.Line() > 0) messages << ":" << error.Line() << ":" << error.Column();
  messages << ": error: ";
  if (!error.Path().empty()) messages << error.Path() << ": ";
  messages << error.what() << "\n";
}

void PrintWarnings(std::ostream& messages, const std::string& input,
                   const Diagnostics& diagnostics) {
  for (const Warning& warning : diagnostics.Warnings()) {
    messages << input << ": warning: ";
    if (!warning.Path.empty()) messages << warning.Path << ": ";
    messages << warning.Message << "\n";
  }
}

// Where each new file goes: under the name the viewer would find for it, so a RESUME$.PER is
// replaced and not left beside a new resume$.per.
struct Placement {
  const ResumeFile* File;
  std::string Target;     // name in the directory
  bool Replaces = false;  // a file of that name is there now
};

std::vector<Placement> Place(const std::vector<ResumeFile>& files, const fs::path& directory,
                             bool force) {
  host::NamedDirectory on_disk(directory.string());
  pc::DosFiles const dos(on_disk);
  std::vector<Placement> placements;
  std::vector<std::string> refused;
  for (const ResumeFile& file : files) {
    const std::string found = dos.FindOnDisk(file.Name);
    Placement placement{&file, found.empty() ? std::string(file.Name) : found, !found.empty()};
    if (placement.Replaces) {
      const fs::path path = directory / found;
      struct stat info {};
      if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        throw Failure(path.string() + " is not a regular file; it is left as it is");
      if (!force) refused.push_back(path.string() + " exists; give --force to replace it");
    }
    placements.push_back(std::move(placement));
  }
  if (!refused.empty()) throw Failure(refused);
  return placements;
}

void CheckDirectory(const fs::path& directory) {
  struct stat info {};
  if (stat(directory.c_str(), &info) != 0)
    throw Failure(directory.string() + ": " + SystemError(errno));
  if (!S_ISDIR(info.st_mode)) throw Failure(directory.string() + ": not a directory");
}

void WriteNewFile(const fs::path& path, std::string_view contents) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw Failure("cannot write " + path.string() + ": " + SystemError(errno));
  size_t written = 0;
  while (written < contents.size()) {
    const ssize_t put = write(fd, contents.data() + written, contents.size() - written);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      const int error = errno;
      close(fd);
      throw Failure("cannot write " + path.string() + ": " + SystemError(error));
    }
    written += static_cast<size_t>(put);
  }
  const bool synced = fsync(fd) == 0;
  const int error = errno;
  if (close(fd) != 0 || !synced)
    throw Failure("cannot write " + path.string() + ": " + SystemError(synced ? errno : error));
}

// Renames without replacing where nothing is to be replaced, so a file that appeared since the
// check is never lost.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (access(to.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// The temporary directory inside the target, removed with whatever is left in it.
class Staging {
 public:
  explicit Staging(const fs::path& directory) {
    std::string pattern = (directory / kTemporaryPattern).string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw Failure("cannot write in " + directory.string() + ": " + SystemError(errno));
    path_ = pattern;
  }
  ~Staging() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Moves the checked files into place. A replaced file is first moved aside into the staging
// directory, so when any step fails every step before it is undone.
void Commit(const std::vector<Placement>& placements, const fs::path& directory,
            const Staging& staging) {
  const fs::path backups = staging.Path() / kBackups;
  if (mkdir(backups.c_str(), 0700) != 0)
    throw Failure("cannot write in " + staging.Path().string() + ": " + SystemError(errno));
  struct Done {
    fs::path Target;
    std::optional<fs::path> Backup;
  };
  std::vector<Done> done;
  auto undo = [&] {
    for (auto step = done.rbegin(); step != done.rend(); ++step) {
      if (step->Backup) {
        std::rename(step->Backup->c_str(), step->Target.c_str());
      } else {
        unlink(step->Target.c_str());
      }
    }
  };
  for (const Placement& placement : placements) {
    const fs::path target = directory / placement.Target;
    const fs::path fresh = staging.Path() / placement.File->Name;
    Done step{target, std::nullopt};
    if (placement.Replaces) {
      const fs::path backup = backups / placement.Target;
      if (std::rename(target.c_str(), backup.c_str()) != 0) {
        const int error = errno;
        undo();
        throw Failure("cannot replace " + target.string() + ": " + SystemError(error));
      }
      step.Backup = backup;
    }
    if (!RenameNoReplace(fresh, target)) {
      const int error = errno;
      if (step.Backup) std::rename(step.Backup->c_str(), target.c_str());
      undo();
      throw Failure("cannot write " + target.string() + ": " + SystemError(error));
    }
    done.push_back(std::move(step));
  }
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// Keeps an interrupt from stopping the import between writing and cleaning up, so a run ends
// either with the whole new set in place or with the directory as it was.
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

void WriteVerifyAndCommit(const std::vector<Placement>& placements, const fs::path& directory,
                          const Verifier& verify) {
  SignalsHeld const held;
  const Staging staging(directory);
  for (const Placement& placement : placements)
    WriteNewFile(staging.Path() / placement.File->Name, placement.File->Contents);
  const VerifyResult result = verify(staging.Path());
  if (!result.Passed()) {
    std::vector<std::string> problems = {
        "the written files do not pass the check, so none was put in place:"};
    problems.insert(problems.end(), result.Errors.begin(), result.Errors.end());
    throw Failure(problems);
  }
  Commit(placements, directory, staging);
}

}  // namespace

ImportStatus RunImport(const ImportRequest& request, const Verifier& verify,
                       std::ostream& messages) {
  const std::string input = request.Input.string();
  Diagnostics diagnostics;
  std::vector<ResumeFile> files;
  try {
    files =
        BuildResumeFiles(ParseJsonResume(ReadInput(request.Input)), request.Options, diagnostics);
  } catch (const InputError& error) {
    PrintInputError(messages, input, error);
    return ImportStatus::NothingWritten;
  }
  PrintWarnings(messages, input, diagnostics);
  try {
    CheckDirectory(request.Directory);
    const std::vector<Placement> placements = Place(files, request.Directory, request.Force);
    WriteVerifyAndCommit(placements, request.Directory, verify);
  } catch (const Failure& failure) {
    for (const std::string& line : failure.Lines())
      messages << kProgram << ": error: " << line << "\n";
    return ImportStatus::NothingWritten;
  } catch (const std::exception& failure) {
    messages << kProgram << ": error: " << failure.what() << "\n";
    return ImportStatus::NothingWritten;
  }
  return ImportStatus::Written;
}

}  // namespace import_resume
