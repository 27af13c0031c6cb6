/*
 * Checks that FieldScan, which keeps only marks and recent fields, gives the same fields in
 * whatever order they are asked for as one reading from start to end. Each file is read straight
 * through first, with its whole fields turned into strings, then opened again and scanned. Count
 * and end are compared before the fields, which are asked for in ascending, shuffled and
 * look-ahead order.
 */
#include "check/field_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "pc/run_time_error.h"
#include "resume/resume_file.h"
#include "support/virtual_file_system.h"

namespace check {
namespace {

// One string holds text, line, offsets, flags and ending, so a single comparison covers them. Only
// 20 characters of the text go in, which keeps failure output short; the full size still shows a
// wrong length.
std::string Described(const PlacedField& field) {
  const resume::FieldPlace& place = field.place;
  return std::string(field.text.substr(0, 20)) + "|" + std::to_string(field.text.size()) +
         " line " + std::to_string(field.line) + " at " + std::to_string(place.start) + "/" +
         std::to_string(place.text_start) + "-" + std::to_string(place.end) +
         (place.quoted ? " quoted" : "") + (place.cut ? " cut" : "") + " ending " +
         std::to_string(static_cast<int>(place.ending));
}

// The fields as one reading from start to end gives them, each kept.
std::vector<std::string> ReadStraight(pc::DataFile& file) {
  std::vector<std::string> fields;
  std::string text;
  // A field whose reading fails is not added, which matches FieldScan::Count(), the number of
  // whole fields.
  try {
    while (!resume::EndOfData(file)) {
      // Taken before ReadField moves the reading position, since the line wanted is where the
      // field starts.
      const int line = static_cast<int>(file.Line());
      resume::FieldPlace place;
      resume::ReadField(file, text, &place);
      fields.push_back(Described({file.Data().substr(place.text_start, text.size()), place, line}));
    }
  } catch (const pc::RunTimeError&) {
  }
  return fields;
}

struct ScanCase {
  const char* name;
  std::string contents;
  ScanEnd end;
};

void PrintTo(const ScanCase& c, std::ostream* out) {
  *out << c.name;
}

std::string Repeated(std::string_view piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

class FieldScanTest : public testing::TestWithParam<ScanCase> {};

// The scan keeps only points to read again from: whatever order the fields are asked for in,
// each is the field the straight reading gave.
TEST_P(FieldScanTest, GivesEveryFieldAsOneReadingDoesInAnyOrder) {
  testing_support::VirtualFileSystem directory;
  directory.Create("resume$.obj", GetParam().contents);
  pc::DosFiles files(directory);
  const std::vector<std::string> straight =
      ReadStraight(resume::OpenResumeFile(files, "resume$.obj"));
  files.CloseAll();
  const FieldScan scan(resume::OpenResumeFile(files, "resume$.obj"));
  ASSERT_EQ(scan.Count(), straight.size());
  EXPECT_EQ(scan.end, GetParam().end);

  std::vector<size_t> ascending(straight.size());
  for (size_t i = 0; i < ascending.size(); ++i) ascending[i] = i;
  std::vector<size_t> shuffled = ascending;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  std::vector<size_t> line_by_line;  // each line's fields after a look at the next line's first
  for (size_t i = 0; i < straight.size(); ++i) {
    // 70 is more than the 64 recent slots and the 64 fields between marks. In a long file, field
    // 70 is read from the mark at 64, which puts field 64 in slot 0; field 0 then misses its slot
    // and is read again from the first mark.
    line_by_line.push_back(std::min(i + 70, straight.size() - 1));
    line_by_line.push_back(i);
  }
  // One scan serves the three orders, so each starts from the slots and position the one before it
  // left.
  for (const std::vector<size_t>* order : {&ascending, &shuffled, &line_by_line}) {
    for (const size_t i : *order) ASSERT_EQ(Described(scan.Field(i)), straight[i]) << "field " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FieldScanTest,
    testing::Values(
        ScanCase{"ManyShortLines", Repeated("a\r", 5000), ScanEnd::kEndOfData},
        ScanCase{"OneLineOfManyFields", Repeated("x,", 3000) + "\r\n", ScanEnd::kEndOfData},
        ScanCase{"QuotedFieldsLongerThanTheBytesBetweenPoints",
                 Repeated("\"" + std::string(9000, 'y') + "\r\n" + std::string(99, 'z') +
                              "\",  short\r\n",
                          5),
                 ScanEnd::kEndOfData},
        ScanCase{"CurlyQuotesThatAreText", Repeated("\u201ca,b\u201d,c\r\n", 200),
                 ScanEnd::kEndOfData},
        ScanCase{"UnclosedQuoteAtTheEnd", Repeated("a,b\r\n", 100) + "\"open\r\n",
                 ScanEnd::kUnclosedQuote},
        ScanCase{"NoLineEndAtTheEnd", Repeated("a,b\r\n", 100) + "c", ScanEnd::kNoLineEnd}),
    [](const testing::TestParamInfo<ScanCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace check
