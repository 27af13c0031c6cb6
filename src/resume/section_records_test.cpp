/*
 * These tests put small data files into an in-memory directory, read them through `pc::DosFiles`
 * into a `SectionRecords`, and compare the resulting display lines. Most use a fixture whose
 * record outlives each read, so a second read or a failed one can be checked against what an
 * earlier pass left behind. The failing inputs are mostly table cases, each with its own directory
 * and the error number and file name it must raise. Together they pin down how fields are split,
 * how many make up a pass for each section, and what happens when data runs out.
 */
#include "resume/section_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "pc/file_system.h"
#include "pc/run_time_error.h"
#include "support/virtual_file_system.h"

namespace resume {
namespace {

// Holds the same seven values as `kPersonalSevenLines`, here quoted and separated by commas, so
// both must give an identical record. The two have to be changed together.
constexpr std::string_view kPersonalOneLine =
    "\"Applicant Name\",\"100 Main Street\",\"Anytown\",\"NY\",\"10001\",\"555-0100\","
    "\"555-0199\"\r\n";
constexpr std::string_view kPersonalSevenLines =
    "Applicant Name\r\n100 Main Street\r\nAnytown\r\nNY\r\n10001\r\n555-0100\r\n555-0199\r\n";

// Ten fields in reading order: employer, from, to, city, state, position and four description
// lines. The two years and the city and state are each joined into one display line.
constexpr std::string_view kWorkOne =
    "Example Works Inc.\r\n1988\r\n1992\r\nAnytown\r\nNY\r\nSystems Analyst\r\n"
    "Designed order systems\r\nLed a team of four\r\nWrote the manuals\r\nTrained the users\r\n";

// Ten fields of one work record whose every field names the record, e.g. "B employer".
std::string WorkRecordText(std::string_view tag) {
  std::string text;
  for (const char* field : {"employer", "from", "to", "city", "state", "position", "line 1",
                            "line 2", "line 3", "line 4"}) {
    text.append(tag).append(" ").append(field).append("\r\n");
  }
  return text;
}

// Number 0 with an empty file name means that nothing was thrown, so a case that wrongly succeeds
// shows up as 0 instead of its expected number.
struct Failure {
  int number = 0;
  std::string file;
};

// Only `pc::RunTimeError` is turned into a value. Another exception type passes through and fails
// the test by itself.
Failure FailureOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const pc::RunTimeError& error) {
    return {error.Number(), error.File()};
  }
  return {};
}

class SectionFilesTest : public ::testing::Test {
 protected:
  // `ReadWork` needs all four files present: a missing one ends the read with error 53, even if
  // the test only looks at the first record.
  void CreateWorkFiles(std::string_view wk1, std::string_view wk2, std::string_view wk3,
                       std::string_view wk4) {
    directory_.Create("resume$.wk1", wk1);
    directory_.Create("resume$.wk2", wk2);
    directory_.Create("resume$.wk3", wk3);
    directory_.Create("resume$.wk4", wk4);
  }

  // `files_` is built on `directory_`, so `directory_` must stay declared first: members are
  // constructed in declaration order and destroyed in reverse.
  testing_support::VirtualFileSystem directory_;
  pc::DosFiles files_{directory_};
  SectionRecords records_;
};

TEST_F(SectionFilesTest, PersonalRecordIsTheSameFromQuotedOneLineAndFromSevenLines) {
  for (const std::string_view contents : {kPersonalOneLine, kPersonalSevenLines}) {
    // The second turn creates the same name again, which replaces the quoted contents with the
    // seven-line form.
    directory_.Create("resume$.per", contents);
    ReadPersonal(files_, records_.personal);
    const PersonalRecord& r = records_.personal;
    EXPECT_EQ(r.NameLine, "Applicant Name");
    EXPECT_EQ(r.StreetLine, "100 Main Street");
    EXPECT_EQ(r.City, "Anytown");
    EXPECT_EQ(r.State, "NY");
    EXPECT_EQ(r.CityLine, "Anytown, NY");
    EXPECT_EQ(r.PostalCodeLine, "10001");
    EXPECT_EQ(r.HomeTelephoneLine, "H. 555-0100");
    EXPECT_EQ(r.WorkTelephoneLine, "W. 555-0199");
  }
}

TEST_F(SectionFilesTest, ReferencesTakeFourFieldsEach) {
  // Eight fields, four to a reference: name, street, city and state. The lines end in a bare "\n"
  // here, which must separate fields just as "\r\n" does.
  directory_.Create("resume$.ref",
                    "Ref One Name\n1 First Street\nAnytown\nNY\n"
                    "Ref Two Name\n2 Second Street\nOthertown\nPA\n");
  ReadReferences(files_, records_.references);
  EXPECT_EQ(records_.references[0].NameLine, "Ref One Name");
  EXPECT_EQ(records_.references[0].AddressLine, "1 First Street");
  EXPECT_EQ(records_.references[0].CityLine, "Anytown, NY");
  EXPECT_EQ(records_.references[1].NameLine, "Ref Two Name");
  EXPECT_EQ(records_.references[1].AddressLine, "2 Second Street");
  EXPECT_EQ(records_.references[1].CityLine, "Othertown, PA");
}

TEST_F(SectionFilesTest, EducationTakesFiveFieldsPerSchoolAndAQuotedCommaStaysInItsField) {
  // Ten fields, five to a school, with commas and line ends both acting as separators. Were the
  // quoted "Mathematics, Physics" split at its comma, the second school would have six fields and
  // "1980" would no longer be its second detail.
  directory_.Create("resume$.edu",
                    "Anytown College,Anytown,NY,Bachelor of Science,1980 to 1984\r\n"
                    "Anytown High School,Anytown,NY,\"Mathematics, Physics\",1980\r\n");
  ReadEducation(files_, records_.schools);
  const EducationRecord& college = records_.schools[0];
  EXPECT_EQ(college.FirstLine, "Anytown College");
  EXPECT_EQ(college.CityLine, "Anytown, NY");
  EXPECT_EQ(college.FirstDetailLine, "Bachelor of Science");
  EXPECT_EQ(college.SecondDetailLine, "1980 to 1984");
  const EducationRecord& school = records_.schools[1];
  EXPECT_EQ(school.FirstLine, "Anytown High School");
  EXPECT_EQ(school.FirstDetailLine, "Mathematics, Physics");
  EXPECT_EQ(school.SecondDetailLine, "1980");
}

TEST_F(SectionFilesTest, WorkRecordJoinsThePeriodAndTheCity) {
  // Each file carries its own tag, so a record filled from the wrong file would show the wrong
  // letter.
  CreateWorkFiles(kWorkOne, WorkRecordText("B"), WorkRecordText("C"), WorkRecordText("D"));
  ReadWork(files_, records_.work);
  const WorkRecord& first = records_.work[0];
  EXPECT_EQ(first.EmployerLine, "Example Works Inc.");
  EXPECT_EQ(first.PeriodLine, "1988 to 1992");
  EXPECT_EQ(first.CityLine, "Anytown, NY");
  EXPECT_EQ(first.PositionLine, "Systems Analyst");
  EXPECT_EQ(first.DescriptionLines,
            (std::array<std::string, 4>{"Designed order systems", "Led a team of four",
                                        "Wrote the manuals", "Trained the users"}));
  EXPECT_EQ(records_.work[3].EmployerLine, "D employer");
  // The from field "D from" and the to field "D to" are joined by " to ", which gives the doubled
  // wording.
  EXPECT_EQ(records_.work[3].PeriodLine, "D from to D to");
  EXPECT_EQ(records_.work[3].DescriptionLines[3], "D line 4");
  EXPECT_EQ(files_.OpenCount(), 4);  // all four stay open until the next close-all
}

TEST_F(SectionFilesTest, ObjectiveFileIsFoundWhateverTheCaseOfItsNameOnDisk) {
  // The name is created in lower case, while the reader asks for "RESUME$.OBJ", as the
  // missing-file case below shows by the name in its error.
  directory_.Create("resume$.obj",
                    "To build systems\r\n\"that last, and\"\r\nthat people\r\nlike to use\r\n");
  ReadObjective(files_, records_.objective);
  EXPECT_EQ(records_.objective.Lines,
            (std::array<std::string, 4>{"To build systems", "that last, and", "that people",
                                        "like to use"}));
}

TEST_F(SectionFilesTest, EmptyFieldsStillGetTheirSeparators) {
  // Six commas and the line end delimit seven fields, of which only the name has text. The
  // separators and the "H. " and "W. " prefixes are added regardless.
  directory_.Create("resume$.per", "Name,,,,,,\n");
  ReadPersonal(files_, records_.personal);
  EXPECT_EQ(records_.personal.CityLine, ", ");
  EXPECT_EQ(records_.personal.HomeTelephoneLine, "H. ");
  EXPECT_EQ(records_.personal.WorkTelephoneLine, "W. ");
  CreateWorkFiles("\"\",\"\",,,,,,,,\n", WorkRecordText("B"), WorkRecordText("C"),
                  WorkRecordText("D"));
  ReadWork(files_, records_.work);
  EXPECT_EQ(records_.work[0].PeriodLine, " to ");
  EXPECT_EQ(records_.work[0].CityLine, ", ");
}

TEST_F(SectionFilesTest, TheLastOfSeveralCompleteGroupsIsKept) {
  // Fourteen fields make two full passes over the same record, so the second overwrites the first;
  // its last two fields, "1" and "2", are the telephone numbers.
  directory_.Create("resume$.per", std::string(kPersonalSevenLines) +
                                       "Second Name\nStreet 2\nTown 2\nPA\n20002\n1\n2\n");
  ReadPersonal(files_, records_.personal);
  EXPECT_EQ(records_.personal.NameLine, "Second Name");
  EXPECT_EQ(records_.personal.CityLine, "Town 2, PA");
  EXPECT_EQ(records_.personal.WorkTelephoneLine, "W. 2");
}

TEST_F(SectionFilesTest, EndOfFileMarkAfterTheLastLineEndReadsLikeTheFileWithoutIt) {
  // If reading went on past the mark, "Ignored,,," would start another pass with four of its seven
  // fields, and the read would fail instead of keeping the first record.
  directory_.Create("resume$.per", std::string(kPersonalSevenLines) + "\x1a" + "Ignored,,,\n");
  ReadPersonal(files_, records_.personal);
  EXPECT_EQ(records_.personal.NameLine, "Applicant Name");
  EXPECT_EQ(records_.personal.WorkTelephoneLine, "W. 555-0199");
}

TEST_F(SectionFilesTest, AQuotedLineEndReachesTheRecordAsItsTwoBytes) {
  // Eight fields fill both references: the quoted name with a, b and c, then d to g. The "\r\n"
  // inside the quotes must not end the field.
  directory_.Create("resume$.ref", "\"Ref One\r\nName\",a,b,c,d,e,f,g\n");
  ReadReferences(files_, records_.references);
  EXPECT_EQ(records_.references[0].NameLine, "Ref One\r\nName");
}

// An empty file, or one that begins with the end-of-file mark, holds no pass at all: the record
// shows as empty rather than as whatever an earlier display left in it.
TEST_F(SectionFilesTest, AFileWithNoDataShowsAnEmptyRecordNotTheEarlierOne) {
  // The hex escape takes as many hex digits as follow it, so it ends here only because "L" is not
  // one. Text starting with a letter from A to F would change the byte.
  for (const std::string_view empty : {std::string_view(""), std::string_view("\x1aLeft over\n")}) {
    // The record is filled first on purpose: without earlier values, a read that left it untouched
    // could pass too.
    directory_.Create("resume$.per", kPersonalSevenLines);
    ReadPersonal(files_, records_.personal);
    directory_.Create("resume$.per", empty);
    ReadPersonal(files_, records_.personal);
    EXPECT_EQ(records_.personal.NameLine, "");
    EXPECT_EQ(records_.personal.CityLine, ", ");
    EXPECT_EQ(records_.personal.HomeTelephoneLine, "H. ");
    EXPECT_EQ(records_.personal.WorkTelephoneLine, "W. ");
  }
  CreateWorkFiles(kWorkOne, WorkRecordText("B"), WorkRecordText("C"), WorkRecordText("D"));
  ReadWork(files_, records_.work);
  // Only the first work file is emptied; the other three still hold a complete record. All four
  // records must nevertheless come out empty, since the end of the first file means no pass is
  // made.
  directory_.Create("resume$.wk1", "");
  ReadWork(files_, records_.work);
  for (const WorkRecord& work : records_.work) {
    EXPECT_EQ(work.EmployerLine, "");
    EXPECT_EQ(work.PeriodLine, " to ");
    EXPECT_EQ(work.DescriptionLines[3], "");
  }
}

TEST_F(SectionFilesTest, ReadingClosesWhatWasOpenAndLeavesItsOwnFileOpen) {
  directory_.Create("asc$.dat", "resume text\n");
  directory_.Create("resume$.per", kPersonalSevenLines);
  files_.Open("asc$.dat");
  ReadPersonal(files_, records_.personal);
  // One file was already open before the read, so a count of 1 means it was closed and the
  // personal file opened; without the closing the count would be 2.
  EXPECT_EQ(files_.OpenCount(), 1);
}

// One failing read: the files to create, the section reader to run, and the error expected. `name`
// also becomes part of the test's name, so it must be unique and limited to letters and digits.
struct FailureCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> directory;
  void (*read)(pc::DosFiles&, SectionRecords&);
  int number;
  std::string file;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of a dump of the struct.
void PrintTo(const FailureCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

// These adapters give the section readers one common signature, so that a plain function pointer
// in `FailureCase` can select any of them.
void Personal(pc::DosFiles& files, SectionRecords& r) {
  ReadPersonal(files, r.personal);
}
void Work(pc::DosFiles& files, SectionRecords& r) {
  ReadWork(files, r.work);
}
void Objective(pc::DosFiles& files, SectionRecords& r) {
  ReadObjective(files, r.objective);
}

class SectionFileFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SectionFileFailureTest, EndsTheProgramWithItsErrorNumber) {
  const FailureCase& c = GetParam();
  testing_support::VirtualFileSystem directory;
  for (const auto& [name, contents] : c.directory) directory.Create(name, contents);
  pc::DosFiles files(directory);
  SectionRecords records;
  // The lambda only borrows the local objects, which is fine because `FailureOf` calls it before
  // returning.
  const Failure failure = FailureOf([&] { c.read(files, records); });
  EXPECT_EQ(failure.number, c.number);
  EXPECT_EQ(failure.file, c.file);
}

// A `std::string` rather than a view, so that the cases can append to it with `+`.
const std::string kSevenLines(kPersonalSevenLines);

// Error 53 goes with a file that is absent, 62 with data that ends inside a pass. "ShortFile" has
// six of seven fields; "OneGroupAndPartOfAnother" has ten, so the second pass stops after three.
// An unquoted last field needs its line end, or all seven values still give 62. In
// "MissingThirdWorkFile" the fourth is absent too, but the third is named because it is reached
// first. With uneven work files, the one that runs out is named.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionFileFailureTest,
    ::testing::Values(
        FailureCase{"MissingFile", {}, Personal, 53, "resume$.per"},
        FailureCase{
            "MissingObjectiveFile", {{"resume$.per", kSevenLines}}, Objective, 53, "RESUME$.OBJ"},
        FailureCase{"MissingThirdWorkFile",
                    {{"resume$.wk1", WorkRecordText("A")}, {"resume$.wk2", WorkRecordText("B")}},
                    Work,
                    53,
                    "resume$.wk3"},
        FailureCase{"ShortFile", {{"resume$.per", "a,b,c,d,e,f\n"}}, Personal, 62, "resume$.per"},
        FailureCase{"OneGroupAndPartOfAnother",
                    {{"resume$.per", kSevenLines + "a\nb\nc\n"}},
                    Personal,
                    62,
                    "resume$.per"},
        FailureCase{"BlankLineAfterTheLastRecord",
                    {{"resume$.per", kSevenLines + "\r\n"}},
                    Personal,
                    62,
                    "resume$.per"},
        FailureCase{"EndOfFileMarkInsideARecord",
                    {{"resume$.per", "a\nb\nc\x1a\nd\ne\nf\ng\n"}},
                    Personal,
                    62,
                    "resume$.per"},
        FailureCase{"UnquotedLastFieldWithoutLineEnd",
                    {{"resume$.per", "a,b,c,d,e,f,g"}},
                    Personal,
                    62,
                    "resume$.per"},
        FailureCase{"FewerRecordsInALaterWorkFile",
                    {{"resume$.wk1", WorkRecordText("A") + WorkRecordText("A2")},
                     {"resume$.wk2", WorkRecordText("B") + WorkRecordText("B2")},
                     {"resume$.wk3", WorkRecordText("C")},
                     {"resume$.wk4", WorkRecordText("D") + WorkRecordText("D2")}},
                    Work,
                    62,
                    "resume$.wk3"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

// The blank line gives the second pass an empty first field; the pass then fails at its second.
TEST_F(SectionFilesTest, BlankLineAfterTheLastRecordFailsAtTheSecondFieldOfTheNextPass) {
  // The contents match the "BlankLineAfterTheLastRecord" case, but reading into the fixture's
  // record lets the partly overwritten result be examined after the error.
  directory_.Create("resume$.per", kSevenLines + "\r\n");
  const Failure failure = FailureOf([&] { ReadPersonal(files_, records_.personal); });
  EXPECT_EQ(failure.number, 62);
  EXPECT_EQ(records_.personal.NameLine, "");
  EXPECT_EQ(records_.personal.StreetLine, "");
  EXPECT_EQ(records_.personal.City, "Anytown");  // never reached by the failed pass
}

}  // namespace
}  // namespace resume
