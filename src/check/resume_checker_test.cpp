/*
 * Runs the resume check over virtual directories and compares the formatted findings, wording and
 * order included, with what is expected. Each case of the table starts from a full set of ten
 * files that gives no finding, replaces, adds or removes a few, and lists the exact lines that
 * have to come out. Separate tests set what contents cannot express, such as an unreadable file or
 * a link, and try the limit on listed findings. The last ones build findings by hand to test
 * formatting, summary and exit status without running the check.
 */
#include "check/resume_checker.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/virtual_file_system.h"

namespace check {
namespace {

// Puts the line end after every line, the last one too, as the readers need it to end the last
// field. An empty string gives a blank line, and "\n" as the end gives a file without carriage
// returns, for which the check has rules of its own about blank lines.
std::string Lines(std::initializer_list<std::string_view> lines, std::string_view end = "\r\n") {
  std::string text;
  for (const std::string_view line : lines) text.append(line).append(end);
  return text;
}

std::string WorkRecord(std::string_view employer) {
  return Lines({employer, "1988", "1992", "Anytown", "NY", "Systems Analyst", "Designed systems",
                "Led a team", "Wrote manuals", "Trained users"});
}

// A resume that checks clean; each case changes a few of its files.
std::map<std::string, std::string> CleanResume() {
  // The entries are chosen to try the matching as well. One file name is in capitals, which has to
  // be found and reported in that spelling. The whole resume writes the facts in another form:
  // "(555) 0100" and "555.0199" for 555-0100 and 555-0199, names in capitals, "Third  works" with
  // two blanks. As this set gives no finding, the comparison has to see past letter case, spacing
  // and the punctuation of telephone numbers.
  return {
      {"resume$.cfg", Lines({"1", "1", "14", "1", "0", "0", "0", "0"})},
      {"resume$.per", Lines({"Applicant Name", "100 Main Street", "Anytown", "NY", "10001",
                             "555-0100", "555-0199"})},
      {"RESUME$.OBJ", Lines({"A position", "as an analyst", "in a growing", "company."})},
      {"resume$.edu",
       Lines({"Anytown College", "Anytown", "NY", "Bachelor of Science", "1980 to 1984",
              "Anytown High School", "Anytown", "NY", "Diploma", "1980"})},
      {"resume$.wk1", WorkRecord("First Works")},
      {"resume$.wk2", WorkRecord("Second Works")},
      {"resume$.wk3", WorkRecord("Third Works")},
      {"resume$.wk4", WorkRecord("Fourth Works")},
      {"resume$.ref", Lines({"Ref One", "1 First Street", "Anytown", "NY", "Ref Two",
                             "2 Second Street", "Othertown", "PA"})},
      {"asc$.dat", Lines({"APPLICANT NAME", "Home: (555) 0100   Work: 555.0199", "", "EXPERIENCE",
                          "First Works, Second Works", "Third  works", "", "FOURTH WORKS"})},
  };
}

// Marks a file to be taken away. An empty text could not serve, because an empty file is a valid
// change: the entry left by a stopped import is one.
constexpr std::string_view kRemoved = "\x01removed";

// One case of the table: what is changed in the working set, and the complete output expected for
// it.
struct BrokenResume {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
  const char* name;
  // The keys are exact. "RESUME$.PER" does not replace "resume$.per" but adds a second entry
  // beside it, which is how the case of the twin names is made; a change to the objective has to
  // use the capitals of the working set.
  std::map<std::string, std::string> changes;  // file name to contents, or kRemoved
  // In the order the check gives them: files as they are checked, and within a file by place.
  std::vector<std::string> diagnostics;
};

// Builds a new directory for every call, so no case sees the changes of another.
std::vector<std::string> Diagnostics(const BrokenResume& c) {
  testing_support::VirtualFileSystem directory;
  std::map<std::string, std::string> files = CleanResume();
  for (const auto& [name, contents] : c.changes) {
    if (contents == kRemoved)
      files.erase(name);
    else
      files[name] = contents;
  }
  // Entries are created only after the changes are applied to the map, so a removed file never
  // exists in the directory.
  for (const auto& [name, contents] : files) directory.Create(name, contents);
  std::vector<std::string> lines;
  // Formatted with the defaults: no directory before the name, and UTF-8, so the expected lines
  // can hold glyphs as they are.
  for (const Finding& finding : CheckResume(directory)) lines.push_back(FormatFinding(finding));
  return lines;
}

// GoogleTest finds this function by the type of its argument and prints the case with it. The name
// is enough; without it, a failure would dump the raw contents of the struct.
void PrintTo(const BrokenResume& c, std::ostream* out) {
  *out << c.name;
}

class ResumeCheckerTest : public ::testing::TestWithParam<BrokenResume> {};

// The lists are compared whole, so a case fails on a finding too many or in the wrong order just
// as on one that is missing. This is how the cases also show that one mistake does not bring a
// trail of further messages.
TEST_P(ResumeCheckerTest, ReportsEachProblemWithItsPlaceAndRemedy) {
  EXPECT_EQ(Diagnostics(GetParam()), GetParam().diagnostics);
}

// 45 characters more than a field keeps. The case that uses it expects two warnings: one for the
// cut to 255, and one for the width of what remains, 255 being 187 more than the 68 inside the
// window.
const std::string k300(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, ResumeCheckerTest,
    ::testing::Values(
        BrokenResume{"Clean", {}, {}},
        BrokenResume{"MissingFiles",
                     {{"resume$.per", std::string(kRemoved)},
                      {"resume$.cfg", std::string(kRemoved)},
                      {"asc$.dat", std::string(kRemoved)}},
                     {"resume$.cfg: error: file not found (Error 53 at start-up, before anything "
                      "is drawn); it holds the console colours, one number a line: 1, 1, the "
                      "foreground (0 to 31), the background (0 to 15), 0, 0, 0, 0",
                      "resume$.per: error: file not found (Error 53 when \"Personal Data\" is "
                      "chosen); it holds 7 fields: name, street, city, state, postal code, home "
                      "telephone and work telephone",
                      "asc$.dat: error: file not found (Error 53 when \"Browse Resume\" is "
                      "chosen); it holds the whole resume as plain text, at most 63 lines of 76 "
                      "characters"}},
        BrokenResume{"UnquotedCommaSplitsAField",
                     {{"resume$.per", Lines({"Applicant Name", "Flat 3, 12 High Street", "Anytown",
                                             "NY", "10001", "555-0100", "555-0199"})}},
                     {"resume$.per:2:7: error: 8 fields where 7 are expected; the comma after "
                      "\"Flat 3\" starts a new field; put the field in double quotes; record 1 "
                      "now ends on line 6 (Error 62 when \"Personal Data\" is chosen)"}},
        BrokenResume{"TextAfterAClosingQuoteStartsAField",
                     {{"RESUME$.OBJ", Lines({"\"Senior\" analyst", "b", "c", "d"})}},
                     {"RESUME$.OBJ:1:10: error: 5 fields where 4 are expected; the text after "
                      "the closing quote of \"Senior\" starts a new field; put the whole field in "
                      "double quotes; record 1 now ends on line 3 (Error 62 when \"Job "
                      "Obj./Summary\" is chosen)"}},
        BrokenResume{"UnevenLineInAFileOfSeveralFieldsALine",
                     {{"resume$.ref",
                       "Ref One,1 First Street,Anytown, NY,NY\r\n"
                       "Ref Two,2 Second Street,Othertown,PA\r\n"}},
                     {"resume$.ref:1:1: error: 9 fields where 8 are expected; this line holds 5 "
                      "fields where the others hold 4: a comma inside a field starts a new "
                      "field, so put every field that holds a comma in double quotes (Error 62 "
                      "when \"References\" is chosen)"}},
        BrokenResume{"UnclosedQuote",
                     {{"resume$.per", Lines({"Applicant Name", "\"100 Main Street", "Anytown", "NY",
                                             "10001", "555-0100", "555-0199"})}},
                     {"resume$.per:2:1: error: the double quote that opens field 2 (street) is "
                      "never closed, so the rest of the file is read into it; close the field "
                      "with a double quote (Error 62 when \"Personal Data\" is chosen)"}},
        BrokenResume{"LastLineWithoutLineEnd",
                     {{"resume$.cfg", "1\r\n1\r\n14\r\n1"}},
                     {"resume$.cfg:4:2: error: the last line has no line end, so field 4 never "
                      "ends; end the line with Enter (Error 62 at start-up, before anything is "
                      "drawn)"}},
        BrokenResume{"EndOfFileMarkInsideARecord",
                     {{"resume$.edu", Lines({"Anytown College", "Anytown", "NY"}) + "\x1a" +
                                          Lines({"Bachelor of Science", "1980 to 1984"})}},
                     {"resume$.edu:4:1: error: byte 26, the end-of-file mark, ends the data "
                      "here, after 3 of the 10 fields of group 1, and nothing after it is read; "
                      "delete it (Error 62 when \"Education\" is chosen)"}},
        BrokenResume{"LaterWorkFileWithFewerRecords",
                     {{"resume$.wk1", WorkRecord("Earlier") + WorkRecord("First Works")},
                      {"resume$.wk2", WorkRecord("Earlier") + WorkRecord("Second Works")},
                      {"resume$.wk4", WorkRecord("Earlier") + WorkRecord("Fourth Works")}},
                     {"resume$.wk1:11:1: warning: the file holds 2 records of 10 fields; only the "
                      "last, from line 11, is shown, so keep just the one",
                      "resume$.wk2:11:1: warning: the file holds 2 records of 10 fields; only the "
                      "last, from line 11, is shown, so keep just the one",
                      "resume$.wk3:11:1: error: the file holds 1 record where resume$.wk1 holds "
                      "2: the viewer takes one record from every work file at a time, so each "
                      "needs as many as resume$.wk1 (Error 62 when \"Work Experience\" is "
                      "chosen)",
                      "resume$.wk4:11:1: warning: the file holds 2 records of 10 fields; only the "
                      "last, from line 11, is shown, so keep just the one"}},
        BrokenResume{"LaterWorkFileWithMoreRecords",
                     {{"resume$.wk2", WorkRecord("Second") + WorkRecord("Unseen")}},
                     {"resume$.wk2:11:1: warning: the viewer reads only 1 record from this file, "
                      "as many as resume$.wk1 holds; the rest, from line 11, is never shown"}},
        BrokenResume{"ColoursOutOfRange",
                     {{"resume$.cfg", Lines({"1", "1", "32", "16", "0", "0", "0", "0"})}},
                     {"resume$.cfg:3:1: error: field 3 (console foreground colour) is 32, "
                      "outside 0 to 31 (16 and above blink) (Error 5 at start-up, after the "
                      "backdrop is drawn)",
                      "resume$.cfg:4:1: error: field 4 (console background colour) is 16, "
                      "outside 0 to 15 (Error 5 at start-up, after the backdrop is drawn)"}},
        BrokenResume{"ColourThatIsNoNumber",
                     {{"resume$.cfg", Lines({"1", "1", "yellow", "1"})}},
                     {"resume$.cfg:3:1: warning: field 3 (console foreground colour) holds no "
                      "number, so it counts as 0 (black)"}},
        BrokenResume{"DosBlankLineAfterTheLastRecord",
                     {{"resume$.per", CleanResume()["resume$.per"] + "\r\n"}},
                     {"resume$.per:8:1: error: 8 fields where 7 are expected; a blank line after "
                      "the last record starts another one; delete it (Error 62 when \"Personal "
                      "Data\" is chosen)"}},
        BrokenResume{"UnixBlankLineInsideARecord",
                     {{"resume$.per", Lines({"Applicant Name", "", "100 Main Street", "Anytown",
                                             "NY", "10001", "555-0100", "555-0199"},
                                            "\n")}},
                     {"resume$.per:2:1: error: 8 fields where 7 are expected; this blank line is "
                      "an empty field, which moves every later field on by one; delete it unless "
                      "an empty field is meant (Error 62 when \"Personal Data\" is chosen)"}},
        BrokenResume{"UnixEmptyLastFieldLostAtTheEnd",
                     {{"resume$.per", Lines({"Applicant Name", "100 Main Street", "Anytown", "NY",
                                             "10001", "555-0100", ""},
                                            "\n")}},
                     {"resume$.per:7:1: error: 6 fields where 7 are expected; blank lines at the "
                      "end of a file without carriage returns are not read, so write field 7 "
                      "(work telephone) as \"\" (Error 62 when \"Personal Data\" is chosen)"}},
        BrokenResume{"UnixBlankLinesAfterAWholeRecord",
                     {{"resume$.per", Lines({"Applicant Name", "100 Main Street", "Anytown", "NY",
                                             "10001", "555-0100", "555-0199", "", ""},
                                            "\n")}},
                     {"resume$.per:8:1: warning: 2 blank lines at the end are not read, as a "
                      "file without carriage returns ends at its last line; an empty last field "
                      "is written as \"\""}},
        BrokenResume{"QuoteRunningOverALineEnd",
                     {{"RESUME$.OBJ",
                       Lines({"\"A position", "as an analyst\"", "in a growing", "company."})}},
                     {"RESUME$.OBJ:1:1: error: 3 fields where 4 are expected; the double quotes "
                      "of field 1 (objective line 1) run from line 1 to line 2, so those lines "
                      "are one field; close the quote on line 1 (Error 62 when \"Job "
                      "Obj./Summary\" is chosen)",
                      "RESUME$.OBJ:1:12: warning: the line end inside the quotes of field 1 "
                      "(objective line 1) shows as \"♪◙\" in the window, which cannot break a "
                      "line"}},
        BrokenResume{"PartialSecondGroup",
                     {{"resume$.ref", CleanResume()["resume$.ref"] + Lines({"Ref Three"})}},
                     {"resume$.ref:10:1: error: 9 fields where 8 or 16 are expected: field 2 "
                      "(address of reference 1) of group 2 to field 8 (state of reference 2) of "
                      "group 2 are missing; every field needs its own comma or line end, an "
                      "empty one too, or the group from line 9 is one too many (Error 62 when "
                      "\"References\" is chosen)"}},
        BrokenResume{
            "LinesTooWideForTheirWindows",
            {{"resume$.per", Lines({"A name long enough to reach past the frame", "100 Main Street",
                                    "Springfield Heights", "Massachusetts Bay.", "10001",
                                    "555-0100", "555-0199"})},
             {"RESUME$.OBJ", Lines({std::string(69, 'o'), "b", "c", "d"})}},
            {"resume$.per:1:1: warning: field 1 (name) shows 42 characters, 4 more than "
             "the 38 inside the window, so it covers the frame; shorten it",
             "resume$.per:3:1: warning: the line of field 3 (city) and field 4 (state) "
             "shows 39 characters, 1 more than the 38 inside the window, so it covers "
             "the frame; shorten it",
             "RESUME$.OBJ:1:1: warning: field 1 (objective line 1) shows 69 characters, "
             "1 more than the 68 inside the window, so it covers the frame; shorten it",
             "asc$.dat: warning: the name \"A name long enough to reach past the frame\" "
             "(resume$.per:1:1) "
             "appears nowhere in this text, which the browser shows; make the two agree"}},
        BrokenResume{
            "FieldCutAt255Characters",
            {{"RESUME$.OBJ", Lines({"a", "b", "c", k300})}},
            {"RESUME$.OBJ:4:1: warning: field 4 (objective line 4) holds more than 255 "
             "characters; only the first 255 are kept, so shorten it",
             "RESUME$.OBJ:4:1: warning: field 4 (objective line 4) shows 255 characters, "
             "187 more than the 68 inside the window, so it covers the frame; shorten it"}},
        BrokenResume{"EmptyRecordAndControlBytes",
                     {{"resume$.ref",
                       Lines({"Ref\tOne", "1 First\x07Street", "Anytown", "NY", "", "", "", ""})}},
                     {"resume$.ref:1:4: warning: a tab in field 1 (name of reference 1) shows as "
                      "\"○\"; use spaces",
                      "resume$.ref:2:8: warning: byte 7 in field 2 (address of reference 1) "
                      "shows as \"•\"; delete it",
                      "resume$.ref:5:1: warning: every field of reference 2 is empty, so its "
                      "window shows only \", \""}},
        BrokenResume{
            "CharactersShownByANearerForm",
            {{"asc$.dat", CleanResume()["asc$.dat"] + Lines({"\xC5\x81UCJA NOWAK"})},
             {"resume$.per",
              Lines({"\xC5\x81ucja Nowak", "ul. Ko\xC5\x9B\x63ielna 7", "Pozna\xC5\x84", "WP",
                     "61-001", "555\xE2\x80\x93\x30\x31\x30\x30", "\xF0\x9F\x93\x9E 555-0199"},
                    "\n")}},
            {"resume$.per:1:1: warning: \"Ł\" (U+0141) shows as \"L\"",
             "resume$.per:2:7: warning: \"ś\" (U+015B) shows as \"s\"",
             "resume$.per:3:6: warning: \"ń\" (U+0144) shows as \"n\"",
             "resume$.per:6:4: warning: \"–\" (U+2013) shows as \"-\"",
             "resume$.per:7:1: warning: \"📞\" (U+1F4DE) has no form in code page 437 "
             "and shows as \"?\"",
             "asc$.dat:9:1: warning: \"Ł\" (U+0141) shows as \"L\""}},
        BrokenResume{
            "ControlCharactersOfTheFileAreWrittenOut",
            {{"resume$.ref", Lines({"Ref\xC2\x9BOne", "1 First \xE2\x80\xAEStreet", "Anytown", "NY",
                                    "Ref Two", "2 Second Street", "Othertown", "PA"})}},
            {"resume$.ref:1:4: warning: \"\\u{009B}\" (U+009B) has no form in code page "
             "437 and shows as \"?\"",
             "resume$.ref:2:9: warning: \"\\u{202E}\" (U+202E) is not shown"}},
        BrokenResume{"MixedEncodings",
                     {{"resume$.per", Lines({"Applicant Name", "M\x81hlweg 1", "K\xC3\xB6ln", "NY",
                                             "10001", "555-0100", "555-0199"})}},
                     {"resume$.per:3:2: warning: this file mixes encodings: \"ö\" here looks "
                      "like UTF-8, but line 2 column 2 is not UTF-8, so the file is read as code "
                      "page 437 and this shows as \"├╢\"; save the whole file as UTF-8"}},
        BrokenResume{"FactsTheWholeResumeLacks",
                     {{"resume$.per", Lines({"Applicant Name", "100 Main Street", "Anytown", "NY",
                                             "10001", "555-0123", "name@example.org"})},
                      {"resume$.wk3", WorkRecord("Other Works")}},
                     {"asc$.dat: warning: the home telephone \"555-0123\" (resume$.per:6:1) "
                      "appears nowhere in this text, which the browser shows; make the two agree",
                      "asc$.dat: warning: the work telephone \"name@example.org\" "
                      "(resume$.per:7:1) appears nowhere in this text, which the browser shows; "
                      "make the two agree",
                      "asc$.dat: warning: the employer \"Other Works\" (resume$.wk3:1:1) "
                      "appears nowhere in this text, which the browser shows; make the two "
                      "agree"}},
        BrokenResume{"WholeResumeLines",
                     {{"asc$.dat", std::string(80, 'w') + "\r\n\tbell\x07\r\n" +
                                       [] {
                                         // The two lines before this are the faulty ones: 80
                                         // letters, which pass the frame at column 77, and a tab,
                                         // "bell" and byte 7. The column there counts characters
                                         // and not screen positions: the tab is 1, the word 2 to
                                         // 5, the byte 6.
                                         std::string rest;
                                         // This line and the next hold every name and telephone
                                         // number of the other files, so that no warning about a
                                         // missing fact mixes with those about the lines.
                                         rest += "Applicant Name, 555-0100, 555-0199\r\n";
                                         rest +=
                                             "First Works, Second Works, Third Works, "
                                             "Fourth Works\r\n";
                                         for (int i = 5; i <= 66; ++i)
                                           rest += i == 65 ? "\r\n" : "line\r\n";
                                         return rest;
                                       }()}},
                     {"asc$.dat:1:77: warning: the line is 80 columns wide, 4 more than the 76 "
                      "inside the browser's frame, so it runs over the border; shorten it",
                      "asc$.dat:2:6: warning: byte 7 rings the bell instead of showing; delete it",
                      "asc$.dat:64:1: warning: lines 64 to 66 are on no page: the browser shows "
                      "the first 63 lines, so shorten the resume"}},
        BrokenResume{"NamesThatDifferInCaseOnly",
                     {{"RESUME$.PER", CleanResume()["resume$.per"]}},
                     {"resume$.per: warning: \"resume$.per\" and \"RESUME$.PER\" differ only in "
                      "letter case; the viewer reads resume$.per alone"}},
        BrokenResume{"AnImportStoppedPartWay",
                     {{".career-import-Xy12ab", ""}},
                     {".career-import-Xy12ab: error: left by a career-import that was stopped "
                      "part way, so the resume's files may be part old and part new; run "
                      "career-import RESUME.json -o DIR --force into this directory again, which "
                      "first completes or undoes the stopped one"}}),
    [](const ::testing::TestParamInfo<BrokenResume>& param) { return param.param.name; });

// The file is there but cannot be opened, so the message has to differ from the one for a missing
// file, which is Error 53 and tells what the file holds.
TEST(ResumeChecker, AnUnreadableFileIsError75) {
  testing_support::VirtualFileSystem directory;
  for (const auto& [name, contents] : CleanResume()) directory.Create(name, contents);
  directory.MakeUnreadable("resume$.edu");
  const Findings findings = CheckResume(directory);
  // Stops the test here if the count is wrong, as the next line reads the first element. The count
  // also shows that the failed file brings nothing further and that the other nine are still
  // checked without a finding.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(FormatFinding(findings[0]),
            "resume$.edu: error: the file cannot be read (Error 75 when \"Education\" is chosen)");
}

// A linked file is read all the same; the warning names where its text comes from.
TEST(ResumeChecker, WarnsOfAResumeFileThatIsALinkOrHasOtherNames) {
  testing_support::VirtualFileSystem directory;
  for (const auto& [name, contents] : CleanResume()) directory.Create(name, contents);
  // A link whose target holds an escape byte. It has to come out as the two characters \e, or
  // printing the warning would send the terminal a control sequence.
  directory.SetFacts("asc$.dat", {true, "/etc/\x1b[2Jshadow", 1});
  // Not a symbolic link, but one of three names of the same data, which leads to the other
  // warning.
  directory.SetFacts("resume$.per", {false, "", 3});
  // The normal state, set outright: a single name and no link must give no warning, which fixes
  // the limit at more than one.
  directory.SetFacts("resume$.edu", {false, "", 1});
  std::vector<std::string> lines;
  for (const Finding& finding : CheckResume(directory)) lines.push_back(FormatFinding(finding));
  // The order is that of the check and not of the calls above: the personal data come before the
  // whole resume. Neither file brings more than its link warning, so the contents were read and
  // found in order.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "resume$.per: warning: the file has 3 names (hard links), so a change made "
                       "under another name changes the resume too; career-publish refuses it: "
                       "give it a copy of its own",
                       "asc$.dat: warning: the file is a symbolic link to \"/etc/\\e[2Jshadow\", "
                       "so the resume shows that file; career-publish refuses it: put the file "
                       "itself here"}));
}

// A screenful of one kind, then one line for the rest, which the summary counts in full.
TEST(ResumeChecker, ListsTwentyFindingsOfAKindAndSumsUpTheRest) {
  // Each tab in a field is a finding of its own, so one line of 30 tabs gives 20 to list and 10 to
  // count. With the "a" the field has 31 characters, well within the window's 68, so no warning
  // about width is added.
  BrokenResume tabs{
      "Tabs", {{"RESUME$.OBJ", Lines({std::string(30, '\t') + "a", "b", "c", "d"})}}, {}};
  const std::vector<std::string> lines = Diagnostics(tabs);
  // Twenty listed and one that sums up. Checked first, since the lines below are reached by index.
  ASSERT_EQ(lines.size(), 21u);
  // Index 19 is the twentieth finding, the last one listed singly; tab n stands in column n, hence
  // column 20.
  EXPECT_EQ(lines[19],
            "RESUME$.OBJ:1:20: warning: a tab in field 1 (objective line 1) shows as \"○\"; use "
            "spaces");
  // The summing line takes the place of the last one listed, so it sorts directly after it, and
  // gives the rest as a range: the first tab not listed is in column 21, the last in column 30.
  EXPECT_EQ(lines[20],
            "RESUME$.OBJ:1:20: warning: and 10 more like this, from line 1 column 21 to line 1 "
            "column 30");
  // The same resume is built again because Diagnostics returns only text, while the summary needs
  // the findings with their counts.
  testing_support::VirtualFileSystem directory;
  for (const auto& [name, contents] : CleanResume()) directory.Create(name, contents);
  // Takes the place of the objective file made by the loop above.
  directory.Create("RESUME$.OBJ", tabs.changes["RESUME$.OBJ"]);
  // Twenty findings that count as one and one that stands for ten make 30; counting the 21 lines
  // would give the wrong total.
  EXPECT_EQ(Summary(CheckResume(directory)), "no errors, 30 warnings in the resume's 10 files.");
}

// Outside a UTF-8 locale every character above 127 is written out, so no byte of it can start a
// control sequence in a terminal that reads eight-bit controls.
TEST(Findings, OutsideUtf8EveryCharacterAbove127IsWrittenOut) {
  // The message holds a curly quote above 127 next to plain ones, so both treatments can be seen
  // in one line. The count is left at its default of 1.
  const Finding finding{"asc$.dat", 9, 30, Severity::kWarning, "\"“\" (U+201C) shows as '\"'"};
  EXPECT_EQ(FormatFinding(finding, "r\xC3\xA9sum\xC3\xA9\x1B]2;x\x07", pc::MessageCharset::kAscii),
            "r\\u{00E9}sum\\u{00E9}\\e]2;x\\x07/asc$.dat:9:30: warning: \"\\u{201C}\" (U+201C) "
            "shows as '\"'");
  // With the default, UTF-8, the letters and the quote stay as they are, but the control bytes are
  // written out all the same: the character set decides only about characters above 127.
  EXPECT_EQ(FormatFinding(finding, "r\xC3\xA9sum\xC3\xA9\x1B]2;x\x07"),
            "résumé\\e]2;x\\x07/asc$.dat:9:30: warning: \"“\" (U+201C) shows as '\"'");
  // A file name from the directory listing is outside text too.
  EXPECT_EQ(FormatFinding({".career-import-\x1B[2J", 0, 0, Severity::kWarning, "left"}),
            ".career-import-\\e[2J: warning: left");
}

TEST(Findings, SummaryAndStatusCountErrorsAndWarnings) {
  // No finding at all is worded "no errors, no warnings" and not with zeros, and the status is 0.
  const Findings none;
  EXPECT_EQ(Summary(none), "no errors, no warnings in the resume's 10 files.");
  EXPECT_EQ(ExitStatus(none), 0);
  const Findings some{{"a", 1, 1, Severity::kWarning, "w"},
                      {"a", 2, 1, Severity::kError, "e"},
                      {"b", 0, 0, Severity::kWarning, "w"}};
  // One takes the singular and two the plural, each kind by its own count.
  EXPECT_EQ(Summary(some), "1 error, 2 warnings in the resume's 10 files.");
  // A single error is enough for status 1, however many warnings stand beside it.
  EXPECT_EQ(ExitStatus(some), 1);
  EXPECT_EQ(ExitStatus({some[0]}), 0);  // warnings alone pass
  // A directory without a slash at its end gets one before the file name.
  EXPECT_EQ(FormatFinding(some[1], "site"), "site/a:2:1: error: e");
  EXPECT_EQ(FormatFinding(some[2], "site/"), "site/b: warning: w");
}

}  // namespace
}  // namespace check
