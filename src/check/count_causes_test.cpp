#include "check/count_causes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "resume/file_names.h"
#include "resume/resume_file.h"
#include "support/virtual_file_system.h"

namespace check {
namespace {

// What the count check says of the objective file (4 fields a record) holding `contents`.
std::vector<std::string> CountFindings(std::string_view contents) {
  testing_support::VirtualFileSystem directory;
  directory.Create(resume::kObjectiveFile, contents);
  pc::DosFiles files(directory);
  pc::DataFile& file = resume::OpenResumeFile(files, resume::kObjectiveFile);
  const SectionSchema& objective = SectionSchemas()[1];
  const FieldScan scan(file);
  FileFindings out("obj");
  ReportFieldCount(objective, file, scan, "", out);
  Findings findings;
  out.MoveInto(findings);
  std::vector<std::string> lines;
  for (const Finding& finding : findings) lines.push_back(FormatFinding(finding));
  return lines;
}

struct CountCase {
  const char* name;
  std::string contents;
  std::vector<std::string> findings;
};

void PrintTo(const CountCase& c, std::ostream* out) {
  *out << c.name;
}

class CountCauseBoundary : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountCauseBoundary, NamesTheCauseOnlyWhereItFits) {
  EXPECT_EQ(CountFindings(GetParam().contents), GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountCauseBoundary,
    ::testing::Values(
        // As many lines of one field as lines of two: the commas are the slips.
        CountCase{"SplitFieldsWithAsManySingleLinesAsShared",
                  "a,b\r\nc,d\r\ne\r\nf\r\n",
                  {"obj:1:2: error: 6 fields where 4 are expected; the comma after \"a\" starts "
                   "a new field; put the field in double quotes; record 1 now ends on line 2",
                   "obj:2:2: error: the comma after \"c\" also starts a new field; put the field "
                   "in double quotes"}},
        // One single line fewer: a file of two fields a line, one of which lacks a field.
        CountCase{"UnevenLinesWithFewerSingleLinesThanShared",
                  "a,b\r\nc,d\r\ne,f\r\ng\r\n",
                  {"obj:4:1: error: 7 fields where 8 are expected; this line holds 1 field where "
                   "the others hold 2: a field is missing; write an empty one as \"\""}},
        CountCase{"NothingButBlankLines",
                  "\r\n\r\n\r\n",
                  {"obj:1:1: error: the file holds nothing but blank lines where 4 fields are "
                   "expected: objective line 1, objective line 2, objective line 3 and objective "
                   "line 4; write each on a line of its own"}},
        // As many blank lines lost at the end of a Unix file as fields are missing.
        CountCase{"LostBlankLinesAsManyAsMissing",
                  "a\nb\nc\n\n",
                  {"obj:4:1: error: 3 fields where 4 are expected; blank lines at the end of a "
                   "file without carriage returns are not read, so write field 4 (objective line "
                   "4) as \"\""}},
        CountCase{"LostBlankLinesFewerThanMissing",
                  "a\nb\n\n",
                  {"obj:3:1: error: 2 fields where 4 are expected: field 3 (objective line 3) to "
                   "field 4 (objective line 4) are missing; every field needs its own comma or "
                   "line end, an empty one too"}}),
    [](const ::testing::TestParamInfo<CountCase>& param) { return param.param.name; });

// The causes are a series like any other: a screenful listed, the rest in one line.
TEST(CountCauses, ListTwentyCausesAndSumUpTheRest) {
  std::string contents = "a\r\n";
  for (int i = 0; i < 29; ++i) contents += "\r\n";
  contents += "b\r\nc\r\nd\r\n";
  const std::vector<std::string> findings = CountFindings(contents);
  ASSERT_EQ(findings.size(), 21u);
  EXPECT_EQ(findings[0],
            "obj:2:1: error: 33 fields where 4 are expected; this blank line is an empty field, "
            "which moves every later field on by one; delete it unless an empty field is meant");
  EXPECT_EQ(findings[20],
            "obj:21:1: error: and 9 more like this, from line 22 column 1 to line 30 "
            "column 1");
}

}  // namespace
}  // namespace check
