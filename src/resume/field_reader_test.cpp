/*
 * Drives ReadField and EndOfData over small virtual files and compares the fields, and the
 * run-time error if one ends the reading, with what is expected. ReadAllFields does the reading
 * for the table of cases and turns a thrown error into a value in Outcome. The tests after the
 * table call the reader directly for what that loop does not show, such as a read made when no
 * data is left.
 */
#include "resume/field_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pc/dos_files.h"
#include "pc/run_time_error.h"
#include "support/virtual_file_system.h"

namespace resume {
namespace {

// Fields completed before an error stay beside it, so a case can check both how far the reading
// got and why it stopped.
struct Outcome {
  std::vector<std::string> fields;
  int error = 0;  // the run-time error that ended the reading, 0 for none
  int error_line = 0;
};

// Reads fields the way every caller does: test for the end of data before each field.
Outcome ReadAllFields(std::string_view contents) {
  testing_support::VirtualFileSystem directory;
  directory.Create("data.txt", contents);
  pc::DosFiles files(directory);
  pc::DataFile& file = files.Open("data.txt");
  Outcome outcome;
  std::string field;
  try {
    while (!EndOfData(file)) {
      ReadField(file, field);
      // Reached only when ReadField returns, so a field cut short by the end of data is not
      // recorded: "a\r\nb" gives {"a"} and error 62.
      outcome.fields.push_back(field);
    }
  } catch (const pc::RunTimeError& error) {
    outcome.error = error.Number();
    outcome.error_line = error.Line();
  }
  return outcome;
}

struct FieldCase {
  const char* name;
  std::string contents;
  std::vector<std::string> fields;
  int error = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FieldCase; failures then show the case's name.
void PrintTo(const FieldCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

class FieldReaderTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldReaderTest, ReadsTheFieldsOfAFile) {
  const FieldCase& c = GetParam();
  const Outcome outcome = ReadAllFields(c.contents);
  EXPECT_EQ(outcome.fields, c.fields);
  EXPECT_EQ(outcome.error, c.error);
}

// 45 characters over the limit of 255, so the fields built from it must be cut while "next" still
// reads as the second field.
const std::string k300(300, 'x');

// In "a\n\r\nb\n" the carriage return turns off the Unix rule, so the first line feed takes the
// carriage return and the line feed after it, and no empty field precedes "b". In the case of
// empty fields, the first comma ends the quoted field, the second ends an empty one and the line
// end a third. The last argument makes the test names, so each case name must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldReaderTest,
    ::testing::Values(
        FieldCase{"one_per_line", "a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        FieldCase{"commas_on_one_line", "a,b,c\r\n", {"a", "b", "c"}},
        FieldCase{"quoted_with_commas", "\"a\",\"b, c\"\r\n", {"a", "b, c"}},
        FieldCase{"end_mark_after_last_line", "a\r\nb\r\n\x1a", {"a", "b"}},
        FieldCase{"end_mark_ends_the_data",
                  "a\r\nb\r\n\x1a"
                  "c\r\n",
                  {"a", "b"}},
        FieldCase{"end_mark_inside_a_record", "a\r\nb\x1a\r\n", {"a"}, 62},
        FieldCase{"blank_line_after_last_field", "a\r\n\r\n", {"a", ""}},
        FieldCase{"comma_splits_unquoted_city", "Anytown, NY\r\n", {"Anytown", "NY"}},
        FieldCase{"leading_spaces_dropped_trailing_kept", "  Anytown  \r\n", {"Anytown  "}},
        FieldCase{"leading_tab_belongs_to_field", "\tx\r\n", {"\tx"}},
        FieldCase{"quoted_line_end_stays_in_text", "\"a\r\nb\"\r\n", {"a\r\nb"}},
        FieldCase{"empty_quoted_and_unquoted", "\"\",,\r\n", {"", "", ""}},
        FieldCase{"quote_inside_unquoted_is_ordinary", "a\"b\r\n", {"a\"b"}},
        FieldCase{"after_closing_quote_spaces_and_tabs_skipped", "\"a\" \t,b\r\n", {"a", "b"}},
        FieldCase{"after_closing_quote_other_text_starts_next", "\"a\"b\r\n", {"a", "b"}},
        FieldCase{"data_may_end_after_closing_quote", "\"a\"", {"a"}},
        FieldCase{"unquoted_last_field_without_line_end", "a\r\nb", {"a"}, 62},
        FieldCase{"unclosed_quote", "\"abc\r\n", {}, 62},
        FieldCase{"lone_line_feeds_end_lines", "a\nb\n", {"a", "b"}},
        // In a file without a carriage return every line feed ends a line, so an empty line is
        // an empty field; the line feeds after the last line end the data.
        FieldCase{"unix_blank_line_is_an_empty_field", "a\n\nb\n", {"a", "", "b"}},
        FieldCase{"unix_blank_lines_at_the_end_end_the_data", "a\n\n\n", {"a"}},
        FieldCase{"unix_blank_lines_before_an_end_mark", "a\n\n\x1a\n", {"a"}},
        FieldCase{"unix_file_of_blank_lines_is_one_empty_field", "\n\n\n", {""}},
        FieldCase{"unix_blank_line_after_quoted_field", "\"a\"\n\nb\n", {"a", "", "b"}},
        FieldCase{"one_carriage_return_anywhere_keeps_dos_rules", "a\n\nb\r\n", {"a", "b"}},
        FieldCase{"line_feed_then_carriage_return_is_one", "a\n\r\nb\n", {"a", "b"}},
        FieldCase{"carriage_return_takes_all_line_feeds", "a\r\n\n\nb\r", {"a", "b"}},
        FieldCase{"two_carriage_returns_are_two_line_ends", "a\r\rb\r", {"a", "", "b"}},
        // An overlong field keeps its first 255 characters; the rest of it is dropped, so the
        // fields after it stay in place.
        FieldCase{"overlong_unquoted_field", k300 + ",next\r\n", {std::string(255, 'x'), "next"}},
        FieldCase{
            "overlong_quoted_field", "\"" + k300 + "\",next\r\n", {std::string(255, 'x'), "next"}},
        FieldCase{"exactly_255_then_comma",
                  std::string(255, 'y') + ",z\r\n",
                  {std::string(255, 'y'), "z"}},
        FieldCase{"empty_file", "", {}}),
    [](const ::testing::TestParamInfo<FieldCase>& param_info) { return param_info.param.name; });

TEST(FieldReader, ReadingPastTheLastFieldIsInputPastEnd) {
  testing_support::VirtualFileSystem directory;
  directory.Create("data.txt", "only\r\n");
  pc::DosFiles files(directory);
  pc::DataFile& file = files.Open("data.txt");
  std::string field;
  ReadField(file, field);
  EXPECT_TRUE(EndOfData(file));
  try {
    ReadField(file, field);
    // Without this, a read that throws nothing would pass the test.
    FAIL() << "read past the end";
  } catch (const pc::RunTimeError& error) {
    EXPECT_EQ(error.Number(), 62);
    EXPECT_STREQ(error.what(), "Error 62: input past end of file in data.txt, line 2");
  }
}

// The end test looks at characters, not fields: a lone space counts as data, although ReadField
// would skip it and then raise error 62.
TEST(FieldReader, EndOfDataIsFalseWhileOnlyALineEndRemains) {
  for (std::string_view rest : {"\r\n", " ", ","}) {
    testing_support::VirtualFileSystem directory;
    directory.Create("data.txt", std::string(rest));
    pc::DosFiles files(directory);
    EXPECT_FALSE(EndOfData(files.Open("data.txt"))) << '"' << rest << '"';
  }
}

}  // namespace
}  // namespace resume
