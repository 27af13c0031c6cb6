// DOS file handling: files opened by bare name in the current directory, matched without regard
// to case as DOS names have none, read sequentially through one table of open files so that
// "close every open file" is one call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/file_system.h"

namespace pc {

inline constexpr int kEndOfData = -1;
inline constexpr uint8_t kEndOfFileMark = 26;

// A place in a text file as an editor counts it: lines and characters from 1.
struct TextPlace {
  int line = 1;
  int column = 1;
  bool operator==(const TextPlace&) const = default;
};

// One open file, held whole (the program's files are small), read byte by byte. The data is
// every byte before the first byte 26. A file that holds no carriage return at all has Unix
// line ends: every line feed ends a line of its own, and the line feeds that follow its last
// line end are no data, so a Unix file ending in blank lines reads like the file without them.
class DataFile {
 public:
  int Peek() const;
  int Next();
  bool AtEndOfData() const { return Peek() == kEndOfData; }
  // Reads a whole line as DOS and Unix text both have it (see ReadLine in dos_files.cpp).
  // Keeps at most `limit` characters; the rest of the line is dropped.
  bool ReadLine(std::string& line, size_t limit);
  bool UnixLineEnds() const { return unix_line_ends_; }

  const std::string& Name() const { return name_; }  // as found on disk
  int64_t Line() const { return line_; }             // line of the next byte, from 1
  size_t Offset() const { return position_; }        // of the next byte in Data()

  // Where the reading stands, for a tool that reads part of the file again rather than keep
  // what it read.
  struct ReadingPoint {
    size_t offset = 0;
    int64_t line = 1;
    int previous = kEndOfData;
  };
  ReadingPoint Point() const { return {position_, line_, previous_}; }
  void ReturnTo(const ReadingPoint& point);

  // What the readers read, from the first byte to the end of data.
  std::string_view Data() const { return std::string_view(data_).substr(0, end_); }
  // The data in another character set (the resume's readers turn UTF-8 into code page 437),
  // read again from its beginning. `text_bytes` holds a flag for each byte of the data (or
  // fewer, the rest unflagged): a flagged byte stands for a character the file held in another
  // form (a curly quote shown as a straight one), and is text that never quotes or separates.
  void ReplaceData(std::string data, std::vector<bool> text_bytes = {});
  bool NextIsText() const;

  // For tools that name places in a file: where a byte of Data() (or its end) stands, whether
  // an end-of-file mark ended the data, and how many blank lines at the end of a Unix file
  // were left out of it.
  TextPlace PlaceOf(size_t offset) const;
  bool EndedByMark() const { return ended_by_mark_; }
  size_t BytesAfterMark() const { return bytes_after_mark_; }
  int IgnoredBlankLines() const { return static_cast<int>(data_.size() - end_); }

 private:
  friend class DosFiles;
  void Attach(std::string name, ByteSource& source);
  void Detach();
  void StartReading();

  std::string name_;
  bool open_ = false;
  static constexpr size_t kCountedEvery = 4096;
  // How far PlaceOf has counted: the line and where it starts, for the bytes before `offset`.
  struct Counted {
    size_t offset = 0;
    uint32_t line = 1;  // files are < 4 GiB
    uint32_t line_start = 0;
  };
  Counted CountOn(Counted from, size_t offset) const;

  std::string data_;  // up to the end-of-file mark
  std::vector<bool> text_bytes_;
  // Built on the first PlaceOf: the count at every kCountedEvery-th byte, so that a place is
  // found by counting at most that many bytes (a line start for every byte would cost a file
  // of line ends four times its size). The last place found is kept too, since tools ask for
  // places mostly in file order.
  mutable std::vector<Counted> counted_every_;
  mutable Counted last_counted_;
  size_t end_ = 0;  // of the data proper: blank lines at the end of a Unix file lie beyond
  bool unix_line_ends_ = false;
  bool ended_by_mark_ = false;
  size_t bytes_after_mark_ = 0;
  size_t position_ = 0;
  int64_t line_ = 1;
  int previous_ = kEndOfData;
};

// DOS names have no case: equal when they differ in ASCII letter case only.
bool SameDosName(std::string_view a, std::string_view b);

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
