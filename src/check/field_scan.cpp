#include "check/field_scan.h"

#include <algorithm>

#include "pc/run_time_error.h"

namespace check {

FieldScan::FieldScan(pc::DataFile& file) : file_(file) {
  ReadAll();
}

// Spaces before a field never end a line, so the line before it is read is the line it starts
// on. A field's text is the run of the data from its first character, cut at 255: the quotes
// are not in it, and nothing between them is changed.
PlacedField FieldScan::ReadNext() const {
  const int line = static_cast<int>(file_.Line());
  resume::FieldPlace place;
  resume::ReadField(file_, text_, &place);
  return {file_.Data().substr(place.text_start, text_.size()), place, line};
}

void FieldScan::ReadAll() {
  file_.ReturnTo({});
  size_t marked_at = 0;
  resume::FieldPlace place;
  int line = 1;
  try {
    while (!resume::EndOfData(file_)) {
      if (count_ % kFieldsBetweenMarks == 0 || file_.Offset() - marked_at >= kBytesBetweenMarks) {
        marks_.push_back({count_, file_.Point()});
        marked_at = file_.Offset();
      }
      line = static_cast<int>(file_.Line());
      place = {};
      resume::ReadField(file_, text_, &place);
      ++count_;
    }
  } catch (const pc::RunTimeError&) {
    // The reader fails only with error 62, and only where the data ends inside a field.
    end = place.quoted ? ScanEnd::kUnclosedQuote : ScanEnd::kNoLineEnd;
    const std::string_view data = file_.Data();
    const size_t text_end = std::min(data.size(), place.text_start + text_.size());
    broken = {data.substr(place.text_start, text_end - place.text_start), place, line};
  }
  next_index_ = count_;
}

// Reading on from where the scan stands is cheapest when the field lies a few ahead; anywhere
// else the scan goes back to the nearest mark before it.
PlacedField FieldScan::Field(size_t index) const {
  const Recent& slot = recent_[index % kRecentFields];
  if (slot.index == index) return slot.field;
  if (next_index_ > index || index - next_index_ > kFieldsBetweenMarks) {
    const auto after = std::upper_bound(marks_.begin(), marks_.end(), index,
                                        [](size_t i, const Mark& mark) { return i < mark.index; });
    file_.ReturnTo((after - 1)->point);
    next_index_ = (after - 1)->index;
  }
  for (; next_index_ <= index; ++next_index_)
    recent_[next_index_ % kRecentFields] = {next_index_, ReadNext()};
  return slot.field;
}

}  // namespace check
