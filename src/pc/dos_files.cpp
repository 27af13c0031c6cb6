#include "pc/dos_files.h"

#include <algorithm>

#include "pc/run_time_error.h"

namespace pc {
namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

void DataFile::Attach(std::string name, std::unique_ptr<ByteSource> source) {
  name_ = std::move(name);
  source_ = std::move(source);
  position_ = length_ = 0;
  ended_ = false;
  line_ = 1;
  previous_ = kEndOfData;
}

void DataFile::Detach() {
  source_.reset();
  name_.clear();
}

bool DataFile::Fill() {
  if (ended_ || !source_) return false;
  length_ = source_->Read(buffer_.data(), buffer_.size());
  position_ = 0;
  if (length_ == 0) ended_ = true;
  return length_ > 0;
}

int DataFile::Peek() {
  if (position_ >= length_ && !Fill()) return kEndOfData;
  const uint8_t byte = buffer_[position_];
  if (byte == kEndOfFileMark) {
    ended_ = true;  // nothing from the first end-of-file mark onward is ever read
    length_ = position_;
    return kEndOfData;
  }
  return byte;
}

int DataFile::Next() {
  const int byte = Peek();
  if (byte == kEndOfData) return byte;
  ++position_;
  if (byte == '\r' || (byte == '\n' && previous_ != '\r')) ++line_;
  previous_ = byte;
  return byte;
}

// A carriage return followed by any line feeds is one line end, as DOS text has it; a line feed
// on its own is one line end, as Unix text has it. A DOS file therefore reads exactly as on DOS
// and the blank lines of a Unix file are kept.
bool DataFile::ReadLine(std::string& line, size_t limit) {
  line.clear();
  if (Peek() == kEndOfData) return false;
  for (int byte = Next(); byte != kEndOfData; byte = Next()) {
    if (byte == '\r') {
      while (Peek() == '\n') Next();
      return true;
    }
    if (byte == '\n') return true;
    if (line.size() < limit) line.push_back(static_cast<char>(byte));
  }
  return true;
}

std::string DosFiles::FindOnDisk(std::string_view dos_name) const {
  const std::vector<std::string> names = file_system_.ListNames();
  if (std::find(names.begin(), names.end(), dos_name) != names.end()) return std::string(dos_name);
  for (const std::string& name : names) {
    if (EqualIgnoringAsciiCase(name, dos_name)) return name;
  }
  return {};
}

DataFile& DosFiles::Open(std::string_view dos_name) {
  std::string name = FindOnDisk(dos_name);
  if (name.empty()) throw RunTimeError(kFileNotFound, dos_name);
  auto free_slot = std::find_if(table_.begin(), table_.end(),
                                [](const DataFile& file) { return file.source_ == nullptr; });
  if (free_slot == table_.end()) throw RunTimeError(kTooManyFiles, dos_name);
  int16_t error = 0;
  std::unique_ptr<ByteSource> source = file_system_.Open(name, error);
  if (!source) throw RunTimeError(error, name);
  free_slot->Attach(std::move(name), std::move(source));
  return *free_slot;
}

void DosFiles::CloseAll() {
  for (DataFile& file : table_) file.Detach();
}

int DosFiles::OpenCount() const {
  return static_cast<int>(std::count_if(
      table_.begin(), table_.end(), [](const DataFile& file) { return file.source_ != nullptr; }));
}

}  // namespace pc
