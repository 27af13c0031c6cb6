#include "import/replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <system_error>
#include <thread>

#include "host/failures.h"
#include "host/written_files.h"
#include "pc/dos_files.h"
#include "resume/file_names.h"

namespace import_resume {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kJournal = "journal";
constexpr std::string_view kJournalBeingWritten = "journal.new";
constexpr auto kLockPatience = std::chrono::seconds(10);
constexpr auto kLockPoll = std::chrono::milliseconds(10);

// A new file with its data on disk before anything names it, its failure as an import's.
void WriteNew(const fs::path& path, std::string_view contents, std::optional<mode_t> mode) {
  try {
    host::WriteNewFile(path, contents, mode);
  } catch (const std::system_error& failure) {
    throw host::WriteFailure(failure.what());
  }
}

// A file that replaces one keeps that one's mode.
void WriteStaged(const fs::path& directory, const fs::path& staging, const NewFile& file) {
  struct stat replaced {};
  const bool keep_mode = file.replaces && stat((directory / file.target).c_str(), &replaced) == 0;
  WriteNew(staging / file.name, file.contents,
           keep_mode ? std::optional<mode_t>(replaced.st_mode) : std::nullopt);
}

// One move of the journal: a staged file and the name it takes in the directory.
struct Move {
  std::string staged;
  std::string target;
};

std::string JournalText(const std::vector<NewFile>& files) {
  std::string text;
  for (const NewFile& file : files) text.append(file.name).append("/").append(file.target) += '\n';
  return text;
}

// The moves of a journal; a line that names anything but a resume file under a name of its
// own, or the record, which no import writes, makes the journal unusable.
bool ReadJournal(const fs::path& path, std::vector<Move>& moves) {
  std::FILE* in = std::fopen(path.c_str(), "re");
  if (in == nullptr) return false;
  std::string text;
  std::array<char, 4096> buffer{};
  for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;) {
    text.append(buffer.data(), got);
    if (text.size() > 64 * 1024) break;
  }
  std::fclose(in);
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    const std::string_view line = std::string_view(text).substr(at, end - at);
    const size_t slash = line.find('/');
    if (slash == std::string_view::npos) return false;
    Move move{std::string(line.substr(0, slash)), std::string(line.substr(slash + 1))};
    const bool record = move.staged == kImportRecord && move.target == kImportRecord;
    if (!record &&
        (!resume::IsResumeFile(move.staged) || !pc::SameDosName(move.staged, move.target)))
      return false;
    moves.push_back(std::move(move));
    at = end + 1;
  }
  return !moves.empty();
}

// Makes every move of the journal that is not made yet; each is one rename, so making them
// again after a stop is safe. Then removes the staging directory.
void RollForward(const fs::path& directory, const fs::path& staging,
                 const std::vector<Move>& moves) {
  for (const Move& move : moves) {
    const fs::path from = staging / move.staged;
    if (access(from.c_str(), F_OK) != 0) continue;  // moved before the stop
    const fs::path to = directory / move.target;
    if (std::rename(from.c_str(), to.c_str()) != 0)
      throw host::WriteFailure(
          "cannot put " + to.string() + " in place: " + host::SystemError(errno) +
          "; the next career-import into " + directory.string() + " completes the import");
  }
  host::SyncDirectory(directory);
  std::error_code ignored;
  fs::remove_all(staging, ignored);
}

bool IsStagingName(std::string_view name) {
  return name.starts_with(resume::kImportStagingPrefix);
}

}  // namespace

DirectoryLock::DirectoryLock(const fs::path& directory) {
  fd_ = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throw host::WriteFailure(directory.string() + ": " + host::SystemError(errno));
  const auto give_up = std::chrono::steady_clock::now() + kLockPatience;
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) break;  // no locks here: go on without one
    if (std::chrono::steady_clock::now() > give_up) {
      close(fd_);
      throw host::WriteFailure("another career-import is writing into " + directory.string() +
                               "; try again when it has finished");
    }
    std::this_thread::sleep_for(kLockPoll);
  }
}

DirectoryLock::~DirectoryLock() {
  close(fd_);  // and with it the lock
}

std::vector<std::string> FinishStoppedImports(const fs::path& directory) {
  std::vector<std::string> done;
  std::vector<fs::path> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    // A link of that name is none of ours: it is never followed.
    const bool directory_itself = entry.symlink_status(error).type() == fs::file_type::directory;
    if (IsStagingName(entry.path().filename().string()) && directory_itself)
      found.push_back(entry.path());
  }
  for (const fs::path& staging : found) {
    std::vector<Move> moves;
    if (ReadJournal(staging / kJournal, moves)) {
      RollForward(directory, staging, moves);
      done.push_back("completed the import stopped part way in " + staging.string());
    } else {
      fs::remove_all(staging, error);
      if (error)
        throw host::WriteFailure("cannot remove " + staging.string() +
                                 ", left by an import stopped "
                                 "part way: " +
                                 error.message());
      done.push_back("removed " + staging.string() +
                     ", left by an import stopped before it "
                     "changed anything");
    }
  }
  return done;
}

void PutInPlace(const fs::path& directory, const std::vector<NewFile>& files,
                const std::function<void(const fs::path& staging)>& check) {
  std::string pattern =
      (directory / (std::string(resume::kImportStagingPrefix) + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw host::WriteFailure("cannot write in " + directory.string() + ": " +
                             host::SystemError(errno));
  const fs::path staging = pattern;
  bool committed = false;
  try {
    for (const NewFile& file : files) WriteStaged(directory, staging, file);
    check(staging);
    // The journal is the moment the new set takes over: written whole under another name, then
    // renamed, so it is there complete or not at all.
    WriteNew(staging / kJournalBeingWritten, JournalText(files), std::nullopt);
    host::SyncDirectory(staging);
    if (std::rename((staging / kJournalBeingWritten).c_str(), (staging / kJournal).c_str()) != 0)
      throw host::WriteFailure("cannot write in " + staging.string() + ": " +
                               host::SystemError(errno));
    host::SyncDirectory(staging);
    committed = true;
    std::vector<Move> moves;
    moves.reserve(files.size());
    for (const NewFile& file : files) moves.push_back({std::string(file.name), file.target});
    RollForward(directory, staging, moves);
  } catch (...) {
    if (!committed) {
      std::error_code ignored;
      fs::remove_all(staging, ignored);
    }
    throw;
  }
}

}  // namespace import_resume
