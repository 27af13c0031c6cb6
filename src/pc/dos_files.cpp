#include "pc/dos_files.h"

#include <algorithm>

#include "pc/run_time_error.h"

namespace pc {

bool SameDosName(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

void DataFile::Attach(std::string name, ByteSource& source) {
  name_ = std::move(name);
  open_ = true;
  // The storage of the previous file is kept, so reopening a file allocates nothing new.
  data_.clear();
  text_bytes_.clear();
  ended_by_mark_ = false;
  bytes_after_mark_ = 0;
  std::array<uint8_t, 4096> chunk{};
  try {
    for (size_t got = source.Read(chunk.data(), chunk.size()); got > 0;
         got = source.Read(chunk.data(), chunk.size())) {
      if (ended_by_mark_) {
        bytes_after_mark_ += got;
        continue;
      }
      const auto* bytes = reinterpret_cast<const char*>(chunk.data());
      const std::string_view piece(bytes, got);
      const size_t mark = piece.find(static_cast<char>(kEndOfFileMark));
      data_.append(piece.substr(0, mark));
      if (mark != std::string_view::npos) {
        // Nothing from the first end-of-file mark onward is ever read.
        ended_by_mark_ = true;
        bytes_after_mark_ = got - mark - 1;
      }
    }
  } catch (const RunTimeError& error) {
    if (!error.File().empty()) throw;
    throw RunTimeError(error.Number(), name_);
  }
  StartReading();
}

void DataFile::ReplaceData(std::string data, std::vector<bool> text_bytes) {
  data_ = std::move(data);
  text_bytes_ = std::move(text_bytes);
  StartReading();
}

bool DataFile::NextIsText() const {
  return position_ < text_bytes_.size() && text_bytes_[position_];
}

void DataFile::ReturnTo(const ReadingPoint& point) {
  position_ = std::min(point.offset, end_);
  line_ = point.line;
  previous_ = point.previous;
}

void DataFile::StartReading() {
  counted_every_.clear();
  last_counted_ = {};
  unix_line_ends_ = data_.find('\r') == std::string::npos;
  end_ = data_.size();
  if (unix_line_ends_) {
    const size_t last_text = data_.find_last_not_of('\n');
    const size_t first_trailing = last_text == std::string::npos ? 0 : last_text + 1;
    if (first_trailing < data_.size()) end_ = first_trailing + 1;  // the last line's own end
  }
  position_ = 0;
  line_ = 1;
  previous_ = kEndOfData;
}

void DataFile::Detach() {
  open_ = false;
  name_.clear();
  data_.clear();
  text_bytes_.clear();
  counted_every_.clear();
  last_counted_ = {};
  end_ = position_ = 0;
}

int DataFile::Peek() const {
  if (position_ >= end_) return kEndOfData;
  return static_cast<uint8_t>(data_[position_]);
}

int DataFile::Next() {
  const int byte = Peek();
  if (byte == kEndOfData) return byte;
  ++position_;
  if (byte == '\r' || (byte == '\n' && previous_ != '\r')) ++line_;
  previous_ = byte;
  return byte;
}

// Lines are counted as Next counts them: a carriage return ends a line, and so does a line feed
// that does not follow one; the line feeds after a carriage return belong to its line end.
DataFile::Counted DataFile::CountOn(Counted from, size_t offset) const {
  int previous = from.offset == 0 ? kEndOfData : static_cast<uint8_t>(data_[from.offset - 1]);
  for (size_t at = from.offset; at < offset; ++at) {
    const auto byte = static_cast<uint8_t>(data_[at]);
    if (byte == '\r' || (byte == '\n' && previous != '\r')) ++from.line;
    if (byte == '\r' || byte == '\n') from.line_start = static_cast<uint32_t>(at + 1);
    previous = byte;
  }
  from.offset = offset;
  return from;
}

TextPlace DataFile::PlaceOf(size_t offset) const {
  if (counted_every_.empty()) {
    Counted counted;
    for (size_t at = 0; at <= data_.size(); at += kCountedEvery) {
      counted = CountOn(counted, at);
      counted_every_.push_back(counted);
    }
  }
  offset = std::min(offset, data_.size());
  // The line feed of a carriage return and line feed stands at the end of the line it ends.
  const bool line_feed_of_line_end =
      offset > 0 && offset < data_.size() && data_[offset] == '\n' && data_[offset - 1] == '\r';
  const size_t counted_to = line_feed_of_line_end ? offset - 1 : offset;
  const Counted& nearest = counted_every_[counted_to / kCountedEvery];
  const bool on_from_last =
      last_counted_.offset <= counted_to && last_counted_.offset >= nearest.offset;
  last_counted_ = CountOn(on_from_last ? last_counted_ : nearest, counted_to);
  const size_t column = counted_to - last_counted_.line_start + (line_feed_of_line_end ? 2 : 1);
  return {static_cast<int>(last_counted_.line), static_cast<int>(column)};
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
    if (SameDosName(name, dos_name)) return name;
  }
  return {};
}

DataFile& DosFiles::Open(std::string_view dos_name) {
  std::string name = FindOnDisk(dos_name);
  if (name.empty()) throw RunTimeError(kFileNotFound, dos_name);
  auto free_slot =
      std::find_if(table_.begin(), table_.end(), [](const DataFile& file) { return !file.open_; });
  if (free_slot == table_.end()) throw RunTimeError(kTooManyFiles, dos_name);
  int16_t error = 0;
  std::unique_ptr<ByteSource> source = file_system_.Open(name, error);
  if (!source) throw RunTimeError(error, name);
  free_slot->Attach(std::move(name), *source);
  return *free_slot;
}

void DosFiles::CloseAll() {
  for (DataFile& file : table_) file.Detach();
}

int DosFiles::OpenCount() const {
  return static_cast<int>(
      std::count_if(table_.begin(), table_.end(), [](const DataFile& file) { return file.open_; }));
}

}  // namespace pc
