/*
 * Checks that UTF-8 files reach the program's records as code page 437 text and that other files
 * pass through unchanged. Each test puts a file in a virtual directory, opens it through
 * OpenResumeFile, directly or by way of a section reader, and compares the resulting bytes. The
 * last test also follows the reported substitutions to their line and column.
 */
#include "resume/resume_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resume/colour_settings.h"
#include "resume/field_reader.h"
#include "resume/resume_lines.h"
#include "resume/section_records.h"
#include "support/virtual_file_system.h"

namespace resume {
namespace {

// GoogleTest builds a new fixture for each test, so no file or record carries over from one to the
// next.
class ResumeFileTest : public ::testing::Test {
 protected:
  // Declared before files_, which is constructed from it.
  testing_support::VirtualFileSystem directory_;
  pc::DosFiles files_{directory_};
  SectionRecords records_;
};

// "José Müller" in composed UTF-8, and the same in code page 437.
constexpr std::string_view kNameUtf8 = "Jos\xC3\xA9 M\xC3\xBCller";
// Here \x82 and \x81 are one byte each for letters that take two bytes in UTF-8.
constexpr std::string_view kNameCp437 = "Jos\x82 M\x81ller";

TEST_F(ResumeFileTest, UnicodeFieldsReachTheRecordsInCodePage437) {
  // Some literals are split because a hex escape takes in every hex digit after it: the "e"
  // following \x9F would otherwise become part of the escape. The seven lines make exactly one
  // pass of a personal record.
  directory_.Create("resume$.per",
                    "\xEF\xBB\xBF"  // a byte-order mark, dropped
                    "Jos\xC3\xA9 M\xC3\xBCller\n"
                    "Stra\xC3\x9F"
                    "e 4\n"
                    "Zu\xCC\x88rich\n"              // decomposed: u and a combining diaeresis
                    "\xE2\x80\x9CZH\xE2\x80\x9D\n"  // curly quotes are text, they quote nothing
                    "8001\n"
                    "\"555\xE2\x80\x93"
                    "0100 \xE2\x80\x9Chome\xE2\x80\x9D\"\n"
                    "\xC5\x81\xC3\xB3\x64\xC5\xBA \xE2\x80\xA6\n");
  ReadPersonal(files_, records_.personal);
  EXPECT_EQ(records_.personal.NameLine, kNameCp437);
  EXPECT_EQ(records_.personal.StreetLine,
            "Stra\xE1"
            "e 4");
  // The state was written in curly quotes. They become straight ones but stay in the field as
  // text, where typed straight quotes would have been removed as enclosing ones.
  EXPECT_EQ(records_.personal.CityLine, "Z\x81rich, \"ZH\"");
  // The outer straight quotes enclose the field and are gone. The curly ones inside have become
  // straight without ending it early, and the dash has become a hyphen.
  EXPECT_EQ(records_.personal.HomeTelephoneLine, "H. 555-0100 \"home\"");
  EXPECT_EQ(records_.personal.WorkTelephoneLine,
            "W. L\xA2"
            "dz ...");
}

TEST_F(ResumeFileTest, CodePage437FilesAreReadByteForByte) {
  // Bytes that are not valid UTF-8 make the whole file code page 437, the UTF-8 among them too.
  const std::string text = std::string(kNameCp437) + "," + std::string(kNameUtf8) + "\r\n";
  // The \x82 in the first name is not valid UTF-8 where it stands, so the second name must keep
  // its two-byte letters as they are.
  directory_.Create("resume$.cfg", text);
  ConfigFields fields;
  ReadConfigFields(OpenResumeFile(files_, "resume$.cfg"), fields);
  EXPECT_EQ(fields[1], kNameCp437);
  EXPECT_EQ(fields[2], kNameUtf8);
}

TEST_F(ResumeFileTest, TheFieldLimitCountsCharactersNotBytes) {
  std::string line;
  // 300 letters are 600 bytes in UTF-8. Counting bytes would keep only 127 whole letters; counting
  // characters keeps 255. The 45 left over are dropped and must not spill into the next field,
  // which is "b".
  for (int i = 0; i < 300; ++i) line += "\xC3\xA9";
  directory_.Create("RESUME$.OBJ", line + "\nb\nc\nd\n");
  ReadObjective(files_, records_.objective);
  EXPECT_EQ(records_.objective.Lines[0], std::string(255, '\x82'));
  EXPECT_EQ(records_.objective.Lines[1], "b");
}

TEST_F(ResumeFileTest, WholeResumeLinesAreTranscodedAndKeepUnixBlankLines) {
  std::string text = "Zo\xC3\xAB \xE2\x80\x94 lead\n\n\xE2\x80\xA2 item\n\n\n";
  directory_.Create("asc$.dat", text);
  ResumeLines lines;
  ReadResumeLines(OpenResumeFile(files_, "asc$.dat"), lines);
  // The long dash has a nearer form, the hyphen, while the bullet below has a code page 437
  // character of its own.
  EXPECT_EQ(lines[1], "Zo\x89 - lead");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "\xF9 item");
  EXPECT_EQ(lines[4], "");  // the blank lines at the end are no lines
}

TEST_F(ResumeFileTest, AUnixBlankLineIsAnEmptyFieldInEverySectionFile) {
  // The third line is the empty city. If it were skipped, "NY" would land in City and every later
  // field would move up by one. The two blank lines after the seventh field must not start another
  // pass.
  directory_.Create("resume$.per", "Name\nStreet\n\nNY\n10001\n555-0100\n555-0199\n\n\n");
  ReadPersonal(files_, records_.personal);
  EXPECT_EQ(records_.personal.City, "");
  EXPECT_EQ(records_.personal.State, "NY");
  EXPECT_EQ(records_.personal.WorkTelephone, "555-0199");
}

TEST_F(ResumeFileTest, SubstitutionsAreReportedAtTheirPlaceInTheTranscodedData) {
  directory_.Create("resume$.ref",
                    "\xE2\x80\x9CQuote\xE2\x80\x9D\nPozna\xC5\x84 \xF0\x9F\x98\x80\n");
  std::vector<Substitution> substitutions;
  pc::DataFile& file = OpenResumeFile(files_, "resume$.ref", &substitutions);
  EXPECT_EQ(file.Data(), "\"Quote\"\nPoznan ?\n");
  ASSERT_EQ(substitutions.size(), 4u);
  EXPECT_EQ(file.PlaceOf(substitutions[0].output_index), (pc::TextPlace{1, 1}));
  EXPECT_EQ(file.PlaceOf(substitutions[1].output_index), (pc::TextPlace{1, 7}));
  EXPECT_EQ(file.PlaceOf(substitutions[2].output_index), (pc::TextPlace{2, 6}));
  EXPECT_EQ(substitutions[3].kind, SubstitutionKind::kQuestionMark);
  // The four-byte character becomes a single "?", the eighth character of "Poznan ?".
  EXPECT_EQ(file.PlaceOf(substitutions[3].output_index), (pc::TextPlace{2, 8}));
}

}  // namespace
}  // namespace resume
