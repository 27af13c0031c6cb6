// A section file is read in groups of a fixed field count, and the viewer shows the last whole
// group. When the count is off, the symptom (the data ending inside a group, far below) says
// little; the cause is usually one line: a comma that splits a field, a blank line, a quote
// that runs on. Each cause of the table is tried in turn and named where removing it makes the
// count whole; the last names what is missing where nothing else fits.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/field_scan.h"
#include "check/file_findings.h"
#include "check/section_check.h"

namespace check {

// The fields the viewer would read if the last one were ended: the whole ones and the broken
// one without a line end.
class CountedFields {
 public:
  explicit CountedFields(const FieldScan& scan)
      : scan_(scan), with_broken_(scan.end == ScanEnd::kNoLineEnd) {}
  size_t Size() const { return scan_.Count() + (with_broken_ ? 1 : 0); }
  PlacedField operator[](size_t index) const {
    return index < scan_.Count() ? scan_.Field(index) : scan_.broken;
  }
  int LineOf(size_t index) const {
    return index < scan_.Count() ? scan_.LineOf(index) : scan_.broken.line;
  }

 private:
  const FieldScan& scan_;
  bool with_broken_;
};

struct Cause {
  size_t offset;
  std::string message;
};

// The causes a heuristic found: the first screenful with their messages, the rest counted.
class CauseList : public Screenful<Cause> {
 public:
  template <typename Words>
  void Add(size_t offset, Words&& words) {
    Screenful::Add(offset, [&] { return Cause{offset, words()}; });
  }
  Cause& Front() { return Listed().front(); }
};

struct CountProblem {
  const SectionSchema& section;
  const pc::DataFile& file;
  const CountedFields& fields;
};

struct Diagnosis {
  std::optional<size_t> expected;  // the count without the causes, put before the first
  CauseList causes;
};

struct CountCause {
  std::string_view name;
  std::optional<Diagnosis> (*find)(const CountProblem& problem);
};

// In the order they are tried; the last always finds something.
std::span<const CountCause> CountCauses();

// The field count is not a whole number of groups, so the viewer's last pass runs out of data:
// the first cause that fits, as errors, the first carrying the count and `suffix`.
void ReportFieldCount(const SectionSchema& section, const pc::DataFile& file, const FieldScan& scan,
                      std::string_view suffix, FileFindings& out);

}  // namespace check
