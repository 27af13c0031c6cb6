// Writing files whole or not at all, for the tools that write a resume's files or a site: a new
// file is created only where none is, written and flushed to the disk before it counts; a
// rename puts it in place in one step; and the ending signals wait while a tool moves files, so
// an interrupt never leaves half of a set in place.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>

#include "host/failures.h"

namespace host {

// Creates `path`, which must not exist yet, with `contents` and the permissions the umask
// leaves of 0666, or `mode` where given (the mode of a file the new one is to replace). On
// failure a std::system_error says "cannot write PATH: why".
void WriteNewFile(const std::filesystem::path& path, std::string_view contents,
                  std::optional<mode_t> mode = std::nullopt);

// Renames without replacing anything at `to`, so an entry that appeared there meanwhile is never
// lost; false with errno set (EEXIST for such an entry) when it cannot.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Swaps two entries in one step; false with errno set (EINVAL where the file system cannot).
bool ExchangeEntries(const std::filesystem::path& a, const std::filesystem::path& b);

// Flushes a directory's entries to the disk; a directory that cannot be opened is left alone.
void SyncDirectory(const std::filesystem::path& directory);

// Holds the ending signals (host/ending_signals.h) for its lifetime; one that came meanwhile
// arrives when it ends.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_{};
};

}  // namespace host
