// The directory the program reads its files from, as the emulated DOS sees it: the host's
// current directory in the program, an in-memory one in tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// No file the program reads is anywhere near this; a larger one is error 7, as is one that
// turns out longer than its size said (as files under /proc do).
inline constexpr size_t kLargestFileBytes = 16 * 1024 * 1024 - 1;
// "16 MiB", the limit as messages give it: files are less than this.
inline constexpr size_t kFileLimitMiB = (kLargestFileBytes + 1) / (1024 * 1024);

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to `capacity` bytes; 0 at the physical end. A read failure is error 75 and a file
  // longer than it said it was error 7, each naming the file.
  virtual size_t Read(uint8_t* into, size_t capacity) = 0;
};

// The bytes of a file already held in memory (the site's files in the web page, test files).
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  size_t Read(uint8_t* into, size_t capacity) override {
    const size_t count = std::min(capacity, bytes_.size() - position_);
    std::copy_n(bytes_.data() + position_, count, into);
    position_ += count;
    return count;
  }

 private:
  std::string_view bytes_;
  size_t position_ = 0;
};

// What an entry of the directory is beside its data. A resume file that is a symbolic link or
// has other names holds what another place holds, which may be nothing the resume's author
// meant anyone to see.
struct EntryFacts {
  bool symbolic_link = false;
  std::string link_target;  // as the link has it written
  uint64_t names = 1;       // the hard links to the file
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The facts of an exactly named entry; a directory with neither kind of link, such as one in
  // memory, keeps this default.
  virtual EntryFacts Facts(std::string_view /*exact_name*/) const { return {}; }
  // Names of the directory's entries, in byte order. A directory that cannot be listed is
  // error 75 naming it.
  virtual std::vector<std::string> ListNames() const = 0;
  // Opens an exactly named file; on failure returns null and sets the DOS error: 53 missing, 75
  // unreadable or no regular file, 7 too large to read.
  virtual std::unique_ptr<ByteSource> Open(std::string_view exact_name, int16_t& error) = 0;
};

}  // namespace pc
