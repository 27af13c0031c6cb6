// DOS file handling: files opened by bare name in the current directory, matched without regard
// to case as DOS names have none, read sequentially through one table of open files so that
// "close every open file" is one call.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pc/file_system.h"

namespace pc {

inline constexpr int kEndOfData = -1;
inline constexpr uint8_t kEndOfFileMark = 26;

// One open file read byte by byte. The end of data is the physical end or the first byte 26.
class DataFile {
 public:
  int Peek();
  int Next();
  bool AtEndOfData() { return Peek() == kEndOfData; }
  // Reads a whole line as DOS and Unix text both have it (see ReadLine in dos_files.cpp).
  // Keeps at most `limit` characters; the rest of the line is dropped.
  bool ReadLine(std::string& line, size_t limit);

  const std::string& Name() const { return name_; }  // as found on disk
  int64_t Line() const { return line_; }             // line of the next byte, from 1

 private:
  friend class DosFiles;
  void Attach(std::string name, std::unique_ptr<ByteSource> source);
  void Detach();
  bool Fill();

  std::string name_;
  std::unique_ptr<ByteSource> source_;
  std::array<uint8_t, 4096> buffer_{};
  size_t position_ = 0;
  size_t length_ = 0;
  bool ended_ = false;
  int64_t line_ = 1;
  int previous_ = kEndOfData;
};

class DosFiles {
 public:
  static constexpr int kMaxOpenFiles = 15;

  explicit DosFiles(FileSystem& file_system) : file_system_(file_system) {}

  // Opens for sequential reading: error 53 when no such file, 75 when it cannot be read, 7 when
  // it is too large. The program holds at most four files at once, so error 67 (too many
  // files) is never reached.
  DataFile& Open(std::string_view dos_name);
  void CloseAll();
  int OpenCount() const;

  // The directory entry a DOS name refers to: the exact name, else the first entry in byte
  // order that equals it ignoring ASCII case; empty when none does.
  std::string FindOnDisk(std::string_view dos_name) const;

 private:
  FileSystem& file_system_;
  std::array<DataFile, kMaxOpenFiles> table_{};
};

}  // namespace pc
