// The directory the program reads its files from: the current directory in the program, an
// in-memory one in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pc {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to `capacity` bytes; 0 at the physical end. A read failure is error 75.
  virtual size_t Read(uint8_t* into, size_t capacity) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Names of the directory's entries, in byte order.
  virtual std::vector<std::string> ListNames() const = 0;
  // Opens an exactly named file; on failure returns null and sets the DOS error (53, 75).
  virtual std::unique_ptr<ByteSource> Open(std::string_view exact_name, int16_t& error) = 0;
};

class CurrentDirectory final : public FileSystem {
 public:
  std::vector<std::string> ListNames() const override;
  std::unique_ptr<ByteSource> Open(std::string_view exact_name, int16_t& error) override;
};

// A named directory read the same way, for tools that read a resume where they were not started.
class NamedDirectory final : public FileSystem {
 public:
  explicit NamedDirectory(std::string path) : path_(std::move(path)) {}
  std::vector<std::string> ListNames() const override;
  std::unique_ptr<ByteSource> Open(std::string_view exact_name, int16_t& error) override;

 private:
  std::string path_;
};

class VirtualFileSystem final : public FileSystem {
 public:
  void Create(std::string_view name, std::string_view contents) {
    files_[std::string(name)] = std::string(contents);
  }
  void Remove(std::string_view name) { files_.erase(std::string(name)); }
  void MakeUnreadable(std::string_view name) { unreadable_.emplace_back(name); }
  int OpenCount() const { return open_count_; }

  std::vector<std::string> ListNames() const override;
  std::unique_ptr<ByteSource> Open(std::string_view exact_name, int16_t& error) override;

 private:
  std::map<std::string, std::string, std::less<>> files_;
  std::vector<std::string> unreadable_;
  int open_count_ = 0;
};

}  // namespace pc
