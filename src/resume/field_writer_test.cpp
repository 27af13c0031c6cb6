/*
 * Checks the field writer in two ways. Round-trip tests write fields to one string, and ReadBack
 * passes that string through a virtual directory to the program's own field reader, so the result
 * is what a reader would get. The other tests compare the written bytes directly, or look at the
 * flags AppendField returns for what a field had to give up.
 */
#include "resume/field_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/dos_files.h"
#include "pc/file_system.h"
#include "resume/field_reader.h"
#include "support/virtual_file_system.h"

namespace resume {
namespace {

// Reads until the data ends and not for a known count, so a missing or surplus line ending shows
// as a wrong number of fields. The returned strings are copies and outlive the local directory and
// file.
std::vector<std::string> ReadBack(const std::string& contents) {
  testing_support::VirtualFileSystem directory;
  directory.Create("f", contents);
  pc::DosFiles files(directory);
  pc::DataFile& file = files.Open("f");
  std::vector<std::string> fields;
  std::string field;
  while (!resume::EndOfData(file)) {
    resume::ReadField(file, field);
    fields.push_back(field);
  }
  return fields;
}

TEST(FieldWriterTest, EveryFieldReadsBackAsWrittenWhereTheFormatCanHoldIt) {
  const std::vector<std::string> fields = {"plain",
                                           "",
                                           "Anytown, NY",
                                           "two\r\nlines",
                                           "  leading spaces",
                                           "trailing spaces  ",
                                           "a \"quoted\" word",
                                           "end\x1amark",
                                           std::string(300, 'x'),
                                           "\x82t\x82"};
  // Three fields are expected to change: double quotes become apostrophes, the \x1a byte becomes
  // "?", and the 300 characters are cut to kMaxWrittenFieldLength. Commas, line breaks and outer
  // spaces must survive.
  const std::string file = FieldFile(fields);
  const std::vector<std::string> expected = {"plain",
                                             "",
                                             "Anytown, NY",
                                             "two\r\nlines",
                                             "  leading spaces",
                                             "trailing spaces  ",
                                             "a 'quoted' word",
                                             "end?mark",
                                             std::string(kMaxWrittenFieldLength, 'x'),
                                             "\x82t\x82"};
  EXPECT_EQ(ReadBack(file), expected);
}

TEST(FieldWriterTest, DoubleQuotesStayWhereverTheyReadBackAsText) {
  const std::vector<std::string> fields = {"a \"quoted\" word", "\"begins\" so", "with, \"comma\"",
                                           " \"spaced\"", "end\""};
  // A double quote can stay only in a field written without enclosing quotes and not beginning
  // with one. The comma in the third field and the leading space in the fourth call for enclosing
  // quotes, so their inner ones become apostrophes.
  const std::string file = FieldFile(fields, DoubleQuotes::kKeptWhereTheyRead);
  EXPECT_EQ(ReadBack(file), (std::vector<std::string>{"a \"quoted\" word", "'begins' so",
                                                      "with, 'comma'", " 'spaced'", "end\""}));
  std::string one;
  // The flags describe one call, not the string built so far: the second call reports a
  // replacement that the first did not need.
  EXPECT_FALSE(AppendField(one, "a \"b\"", DoubleQuotes::kKeptWhereTheyRead).Any());
  EXPECT_TRUE(AppendField(one, "\"b\"", DoubleQuotes::kKeptWhereTheyRead).quotes_replaced);
}

TEST(FieldWriterTest, QuotesOnlyWhatNeedsQuotesAndEndsEveryFieldWithCarriageReturnLineFeed) {
  const std::vector<std::string> fields = {"a", "b, c", "", " d"};
  // An empty field is a bare line ending, not a pair of quotes, and the last field gets its ending
  // too.
  EXPECT_EQ(FieldFile(fields), "a\r\n\"b, c\"\r\n\r\n\" d\"\r\n");
}

TEST(FieldWriterTest, ReportsWhatAFieldHadToLose) {
  std::string file;
  // Enclosing a field in quotes because of its comma loses nothing, so it is not reported.
  EXPECT_FALSE(AppendField(file, "fine, quoted").Any());
  const FieldChanges quotes = AppendField(file, "say \"hi\"");
  EXPECT_TRUE(quotes.quotes_replaced);
  EXPECT_FALSE(quotes.cut);
  // 256 is one character more than a field keeps when it is read.
  EXPECT_TRUE(AppendField(file, std::string(256, 'y')).cut);
  EXPECT_TRUE(AppendField(file, "\x1a").end_marks_replaced);
}

TEST(FieldWriterTest, TextLinesCannotBeSplitOrEndedByTheirOwnBytes) {
  std::string file;
  // A text line has no quotes to protect it, so each of the three bytes becomes one space. The
  // last one leaves the space after "three".
  AppendTextLine(file, "one\rtwo\nthree\x1a");
  AppendTextLine(file, "");
  EXPECT_EQ(file, "one two three \r\n\r\n");
}

}  // namespace
}  // namespace resume
