// career-import from the command line to the files on disk: a table of JSON inputs with the
// files or diagnostics each gives, existing files, the check before anything is put in place,
// and the command line.
#include "import/importer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/current_directory.h"
#include "import/command_line.h"
#include "import/reader_verifier.h"
#include "import/text_form.h"
#include "resume/field_reader.h"
#include "resume/file_names.h"
#include "resume/resume_file.h"
#include "resume/section_layout.h"
#include "resume/transcoding.h"
#include "support/scratch_directory.h"

namespace import_resume {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(CAREER_TEST_DATA_DIR) / "import";

using testing_support::ReadFile;
using testing_support::ScratchDirectory;
using testing_support::WriteFile;

// Every entry of a directory with its bytes; a directory shows as "<dir>".
std::map<std::string, std::string> Entries(const fs::path& directory) {
  // The map sorts by name, so two directories compare equal whatever order the iterator gives.
  // Subdirectories are listed but not entered, which is enough to notice a staging directory left
  // behind.
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    entries[entry.path().filename().string()] =
        entry.is_directory() ? "<dir>" : ReadFile(entry.path());
  return entries;
}

// The fields of a file written one a line, with CR LF or Unix line ends.
std::vector<std::string> Lines(const std::string& file) {
  // For "a\r\nb" the first turn takes "a\r", drops the CR and moves to offset 3; the second finds
  // no newline, takes "b" and ends the loop. A newline at the end of the file adds no empty line,
  // and an empty file gives no lines.
  std::vector<std::string> lines;
  for (size_t at = 0; at < file.size();) {
    size_t end = file.find('\n', at);
    if (end == std::string::npos) end = file.size();
    lines.push_back(file.substr(at, end - at));
    if (lines.back().ends_with('\r')) lines.back().pop_back();
    at = end + 1;
  }
  return lines;
}

// The status starts at -1, which is no exit status of the program, so an Outcome that was not
// filled in cannot pass for a run.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the whole program inside the test process, with strings in place of its two output streams.
// The default verifier is the real read-back check; a test passes its own to watch the check or to
// make it fail.
Outcome Import(std::vector<std::string> arguments, const Verifier& verify = CheckWrittenFiles,
               pc::MessageCharset charset = pc::MessageCharset::kUtf8) {
  // Option parsing takes the first element as the program's name and skips it, so without this the
  // first real argument would be lost.
  arguments.insert(arguments.begin(), "career-import");
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCareerImport(arguments, verify, out, err, charset);
  return {status, out.str(), err.str()};
}

// A JSON document imported into SCRATCH/site.
struct JsonImport {
  // The order of these members matters: `input` and `site` are built from `scratch`, and members
  // are initialized in the order they are declared. As a member, the scratch directory also lives
  // as long as the result, so a test can read the written files after the run.
  ScratchDirectory scratch;
  fs::path input = scratch.Path() / "input.json";
  fs::path site = scratch.Path() / "site";
  Outcome run;

  explicit JsonImport(std::string_view json, std::vector<std::string> options = {},
                      pc::MessageCharset charset = pc::MessageCharset::kUtf8) {
    WriteFile(input, json);
    // The extra options go after the input and the output. `site` is not created here, so each
    // such import also makes its own directory. Nothing is asserted in the constructor; the test
    // has to check `run.status` itself.
    options.insert(options.begin(), {input.string(), "-o", site.string()});
    run = Import(options, CheckWrittenFiles, charset);
  }
  std::string Warning(std::string_view rest) const {
    return input.string() + ": warning: " + std::string(rest);
  }
};

// What the viewer's readers take from every file of a directory: each field of the field
// files and each line of the whole resume, in code page 437.
std::vector<std::string> AsTheViewerReadsIt(const fs::path& directory) {
  // Lets two directories be compared by what a reader gets from them, whatever charset and line
  // ends their files use. The "-- name" entries mark where each file starts, so a field missing
  // from one file cannot be made up for by an extra one in the next.
  host::NamedDirectory on_disk(directory.string());
  pc::DosFiles dos(on_disk);
  std::vector<std::string> read;
  for (std::string_view const name : resume::kResumeFiles) {
    // The files read so far are closed before the next one is opened.
    dos.CloseAll();
    pc::DataFile& file = resume::OpenResumeFile(dos, name);
    read.push_back("-- " + std::string(name));
    std::string item;
    // The whole resume is plain text and is read by line, up to 255 characters at a time; the
    // other files are read field by field until their data ends.
    if (name == resume::kWholeResumeFile) {
      while (file.ReadLine(item, 255)) read.push_back(item);
    } else {
      while (!resume::EndOfData(file)) {
        resume::ReadField(file, item);
        read.push_back(item);
      }
    }
  }
  return read;
}

::testing::AssertionResult HasLine(const std::string& text, const std::string& line) {
  // A newline is put before the text and around the line, so just a complete line matches, the
  // first one included. For the text "a\nb\n", "b" is found as "\nb\n", while a part of a longer
  // line is not found.
  if (("\n" + text).find("\n" + line + "\n") != std::string::npos)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no line\n  " << line << "\nin\n" << text;
}

TEST(ImportTest, TheSchemasSampleGivesTheExpectedTenFilesAndNamesItsCompromises) {
  ScratchDirectory site;
  const std::string input = (kData / "sample.json").string();
  const Outcome run = Import({input, "-o", site.Path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // Compares names as well as bytes, so a file too many, such as a leftover staging directory,
  // fails as surely as a wrong one. The expected directory holds the import's record too.
  EXPECT_EQ(Entries(site.Path()), Entries(kData / "expected" / "sample"));
  ScratchDirectory dos;
  ASSERT_EQ(Import({input, "-o", dos.Path().string(), "--code-page-437"}).status, 0);
  EXPECT_EQ(Entries(dos.Path()), Entries(kData / "expected" / "sample-cp437"));
  const std::string warning = input + ": warning: ";
  // These are whole lines, path and message together, so a change in the wording or in the place a
  // warning names shows up here.
  for (const std::string& line :
       {warning + "work[0].summary: not shown in work window 1, which shows the highlights (it "
                  "is in asc$.dat)",
        warning + "resume$.wk3: work window 3 shows the skills with the empty joins of a job: "
                  "\" to \" for its dates and \",\" for its city",
        warning + "projects: no window is free for them (it is in asc$.dat)",
        warning + "references[0].reference: cut after a whole word (marked \"...\") to fit "
                  "the 38 columns of the address line of reference window 1 (it is in asc$.dat)",
        warning + "asc$.dat: lines 64 to 65 (the end of references) are past the 63 lines the "
                  "resume browser's pages show; the print and the web page's text hold them",
        warning + "education: education window 2 is empty but for \",\""})
    EXPECT_TRUE(HasLine(run.err, line));
  // HasLine would pass with other lines around it, so errors are looked for separately.
  EXPECT_EQ(run.err.find(": error:"), std::string::npos) << run.err;
}

TEST(ImportTest, ATextCutToItsLinesEndsAfterASentenceOrAWordAndAMark) {
  // `width` is the columns of a line and `room` the number of lines. `cut` is the second result of
  // FitToLines, which says how the text was shortened.
  struct Case {
    std::string_view text;
    size_t width;
    size_t room;
    TextCut cut;
    std::vector<std::string> lines;
  };
  // In "Calm, care and humour" the words "Calm, care and" fill the 14 columns exactly but leave no
  // room for the mark, so the cut falls back to "Calm, care...", 13 columns. The unbreakable word
  // is split by columns: 6 letters, then 3 letters and the 3 dots. In the quoted case the closing
  // quote stays with its sentence, 14 of 16 columns.
  const std::vector<Case> cases = {
      {"Fits as it is.", 20, 1, TextCut::kWhole, {"Fits as it is."}},
      {"One. Two three four five.", 12, 1, TextCut::kAfterSentence, {"One."}},
      {"He said \"yes.\" Then more words.", 16, 1, TextCut::kAfterSentence, {"He said \"yes.\""}},
      {"Calm, care and humour", 14, 1, TextCut::kAfterWord, {"Calm, care..."}},
      // A whole sentence is kept rather than words of the next, though lines are left.
      {"Ready? Then go on and on and on", 12, 2, TextCut::kAfterSentence, {"Ready?"}},
      {"Unbreakablewordthatislong", 6, 2, TextCut::kAfterWord, {"Unbrea", "kab..."}},
  };
  for (const Case& c : cases) {
    TextCut cut = TextCut::kWhole;
    EXPECT_EQ(FitToLines(c.text, c.width, c.room, cut), c.lines) << c.text;
    EXPECT_EQ(cut, c.cut) << c.text;
  }
}

// Six jobs, a long summary, a quoted reference, a job without a location: each window shows
// whole sentences or marks its cut, and asc$.dat holds all of it, education and skills within
// the lines the browser's pages show and the earlier jobs after them.
TEST(ImportTest, ACutTextEndsAfterASentenceOrAMarkAndTheWholeResumeHoldsEverything) {
  ScratchDirectory site;
  const std::string input = (kData / "six_jobs.json").string();
  const Outcome run = Import({input, "-o", site.Path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> read = AsTheViewerReadsIt(site.Path());
  // Finds the marker that AsTheViewerReadsIt put before the file and counts on from there, with
  // index 0 for the first field. The name has to be spelt as in kResumeFiles, capitals included,
  // and the index has to be inside the file, as neither is checked.
  const auto field = [&](std::string_view file, size_t index) {
    const auto at = std::find(read.begin(), read.end(), "-- " + std::string(file));
    return *(at + 1 + static_cast<long>(index));
  };
  std::string objective;
  // The objective window has four lines, one field each. They are joined with spaces so that the
  // end of the text can be checked wherever its lines break.
  for (size_t i = 0; i < 4; ++i) objective += (i > 0 ? " " : "") + field("RESUME$.OBJ", i);
  EXPECT_TRUE(objective.ends_with("woken at night.")) << objective;
  // The window shows a single quote where the input has a double one, as a field cannot hold a
  // double quote. The same sentence is looked for below, in asc$.dat, with its double quotes kept.
  EXPECT_EQ(field("resume$.ref", 1), "'Sam ran our storage fleet with...");
  // Index 9 is the last of the four highlight lines, fields 6 to 9, which is where the mark of a
  // cut belongs.
  EXPECT_EQ(field("resume$.wk3", 9),
            "the volume, and reports the state of every copy to the dashboards...");

  const std::string warning = input + ": warning: ";
  for (const std::string& line :
       {warning + "basics.summary: cut after its first 3 sentences to fit the 4 lines of the "
                  "objective window (68 columns) (it is in asc$.dat)",
        warning + "work[2].highlights[0]: cut after a whole word (marked \"...\") to fit the 4 "
                  "lines of work window 3 (68 columns) (it is in asc$.dat)",
        warning + "work[1]: no location: work window 2 shows \",\" alone under the dates, where "
                  "the city and state go",
        warning + "asc$.dat: lines 64 to 80 (the end of earlier experience and references) are "
                  "past the 63 lines the resume browser's pages show; the print and the web "
                  "page's text hold them"})
    EXPECT_TRUE(HasLine(run.err, line));
  EXPECT_EQ(run.err.find("left out of asc$.dat"), std::string::npos) << run.err;

  const std::vector<std::string> whole = Lines(ReadFile(site.Path() / "asc$.dat"));
  // Gives the index of the line equal to the text, or the number of lines when there is none, so a
  // missing heading counts as standing after the end of the file.
  const auto line_of = [&](std::string_view text) {
    return static_cast<size_t>(std::find(whole.begin(), whole.end(), text) - whole.begin());
  };
  // The index counts from 0, so being less than the number of shown lines means that the heading
  // is on a page of the browser.
  EXPECT_LT(line_of("SKILLS"), resume::kWholeResumeShownLines);
  EXPECT_LT(line_of("EDUCATION"), line_of("SKILLS"));
  EXPECT_LT(line_of("SKILLS"), line_of("EARLIER EXPERIENCE"));
  EXPECT_LT(line_of("EARLIER EXPERIENCE"), line_of("REFERENCES"));
  // Closes the chain: each heading comes before the next and this one is inside the file, so the
  // four were really found.
  EXPECT_LT(line_of("REFERENCES"), whole.size());
  std::string text;  // the lines without their indents, joined as one text
  // A blank line has no first character other than a space, and find_first_not_of gives npos.
  // Taking the smaller of that and the size makes substr start at the end and yield an empty
  // string, where npos would throw. Joining the lines lets a sentence be found across a line
  // break.
  for (const std::string& line : whole)
    text += line.substr(std::min(line.size(), line.find_first_not_of(' '))) + " ";
  // One text from each kind of place that the windows cut or leave out: the summary, the
  // reference, the jobs and a highlight.
  for (std::string_view const held :
       {"Outside work I teach evening classes in systems programming.",
        "\"Sam ran our storage fleet with calm, care and humour, and taught the team how.\"",
        "Litware Tools, Town 5, ST", "Contoso Data", "support team watches all day and night."})
    EXPECT_NE(text.find(held), std::string::npos) << held;
}

// One row of the table. The input is either a file of the test data or `contents`. With a status
// other than 0 the test stops once it has seen that nothing was written, so `fields` then plays no
// part. An empty `messages` leaves the wording unchecked.
struct InputCase {
  const char* name;
  std::string file;      // in tests/data/import, or empty for `contents`
  std::string contents;  // written as input.json
  std::vector<std::string> options;
  int status;
  std::vector<std::string> messages;  // lines of standard error, "INPUT" standing for the file
  std::map<std::string, std::map<size_t, std::string>> fields;  // file, field index, UTF-8 text
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case;
// without it, it would fall back on a dump of the object's bytes.
void PrintTo(const InputCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

class InputTableTest : public ::testing::TestWithParam<InputCase> {};

// Runs one row in four steps: import, compare the messages, make sure that a failure left nothing,
// then check the written files both by the program's own check and field by field.
TEST_P(InputTableTest, GivesItsFilesOrDiagnostics) {
  const InputCase& c = GetParam();
  ScratchDirectory scratch;
  const fs::path site = scratch.Path() / "site";
  // Made before the run, so that a failed import leaves it in place. A directory the import had
  // made would be taken away again, and listing it below would throw.
  fs::create_directory(site);
  fs::path input = kData / c.file;
  if (c.file.empty()) {
    input = scratch.Path() / "input.json";
    WriteFile(input, c.contents);
  }
  // The row's options come after these, so a second -o in a row replaces the output directory
  // given here. `site` then stays untouched and has to be empty at the end.
  std::vector<std::string> arguments = {input.string(), "-o", site.string()};
  for (std::string option : c.options) {
    // The scratch path is not known when the table is built, so a row writes SCRATCH, 7 letters,
    // and the real path is put in here.
    if (option.starts_with("SCRATCH")) option.replace(0, 7, scratch.Path().string());
    arguments.push_back(option);
  }
  const Outcome run = Import(arguments);
  EXPECT_EQ(run.status, c.status) << run.err;
  for (std::string line : c.messages) {
    // Replaces the word until no more of it is found, so a message can name the input more than
    // once. The path put in must not hold the word itself, or the search would keep finding it.
    for (size_t at; (at = line.find("INPUT")) != std::string::npos;)
      line.replace(at, 5, input.string());
    for (size_t at; (at = line.find("SCRATCH")) != std::string::npos;)
      line.replace(at, 7, scratch.Path().string());
    EXPECT_TRUE(HasLine(run.err, line));
  }
  const std::map<std::string, std::string> written = Entries(site);
  // Entries lists directories as well, so this also shows that no staging directory stayed behind.
  // There are no files to look at after a failure, hence the return.
  if (c.status != 0) {
    EXPECT_TRUE(written.empty()) << written.size() << " entries written";
    return;
  }
  EXPECT_EQ(written.size(), 11u);  // and the record of them
  // `--check` passes the import, and warns of nothing but the windows left empty and the lines
  // past the browser's pages, which the importer's own warnings have named already.
  const VerifyResult checked = CheckWrittenFiles(site);
  EXPECT_TRUE(checked.Passed()) << ::testing::PrintToString(checked.errors);
  const std::vector<std::string> whole = Lines(written.at("asc$.dat"));
  for (const std::string& warning : checked.warnings) {
    const bool named = warning.find("is empty, so its window shows only") != std::string::npos ||
                       (warning.find("are on no page") != std::string::npos &&
                        run.err.find(": warning: asc$.dat: lines 64 to " +
                                     std::to_string(whole.size()) + " (") != std::string::npos);
    EXPECT_TRUE(named) << warning;
  }
  // The rows count fields from 0 and the failure message counts from 1. The two ASSERT checks come
  // before the lookups they protect: a missing file or a short one ends the test with a message
  // and not with a read past the end.
  for (const auto& [file, expected] : c.fields) {
    ASSERT_TRUE(written.contains(file)) << file;
    const std::vector<std::string> lines = Lines(written.at(file));
    for (const auto& [index, text] : expected) {
      ASSERT_LT(index, lines.size()) << file;
      EXPECT_EQ(lines[index], text) << file << " field " << index + 1;
    }
  }
  // size() counts bytes, and these files are in UTF-8 unless a row asks otherwise, so an accented
  // letter counts as two and the limit is held at least as tightly as in columns.
  for (const std::string& line : whole) EXPECT_LE(line.size(), resume::kWholeResumeLineWidth);
}

// In BrokenJson the reported place 2:26 is the second comma: the first one, after "x", is in
// column 25. OutputThatCannotBeWritten gives no message, so the test ties itself to the failure
// and not to the system's words for it. NoWork shows how fields are written: one with a comma
// inside stands in double quotes, and an empty last field is a pair of quotes. The function at the
// end makes the row's name part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputTableTest,
    ::testing::Values(
        InputCase{"AccentsAndTypographicPunctuation",
                  "accents.json",
                  "",
                  {"--months"},
                  0,
                  {"INPUT: warning: basics.name: \"Ł\" (U+0141) shows as \"L\"",
                   "INPUT: warning: basics.summary: \"“\" (U+201C) shows as '\"'; \"”\" (U+201D) "
                   "shows as '\"'; \"–\" (U+2013) shows as \"-\"; \"…\" (U+2026) shows as "
                   "\"...\"; \"🚀\" (U+1F680) is not in code page 437 and shows as \"?\"",
                   "INPUT: warning: basics.summary: double quotes show as single quotes in the "
                   "windows (a field cannot hold one)",
                   "INPUT: warning: work[0].highlights[0]: \"•\" (U+2022) shows as \"∙\"",
                   "INPUT: warning: references[0].name: \"ø\" (U+00F8) shows as \"o\"; \"Ø\" "
                   "(U+00D8) shows as \"O\""},
                  {{"resume$.per",
                    {{0, "José Lukasiewicz-Öztürk"}, {1, "Bahnhofstraße 1"}, {2, "Zürich"}}},
                   {"RESUME$.OBJ",
                    {{0, "'Reliable' engineer - ten years in Zürich and Kraków... Ship it ?."}}},
                   {"resume$.wk1",
                    {{0, "Crème Brûlée Systems AG"},
                     {1, "Feb 2018"},
                     {2, "present"},
                     {5, "Lead Engineer - Platform"},
                     {6, "Cut deploy time by 80 % ∙ zero downtime"},
                     {7, "Wrote the team's 'golden path' guide"}}},
                   {"resume$.edu", {{0, "Politechnika Lódzka"}}},
                   {"resume$.ref", {{0, "Soren Odegård"}, {1, "José is the best."}}}}},
        InputCase{"NineJobs",
                  "nine_jobs.json",
                  "",
                  {},
                  0,
                  {"INPUT: warning: work[8]: only the four most recent jobs have work windows; "
                   "\"Employer 5\" is left out (it is in asc$.dat)",
                   "INPUT: warning: work[2]: only the four most recent jobs have work windows; "
                   "\"Employer 1\" is left out (it is in asc$.dat)",
                   "INPUT: warning: asc$.dat: lines 64 to 72 (the end of experience and "
                   "references) are past the 63 lines the resume browser's pages show; the print "
                   "and the web page's text hold them"},
                  {{"resume$.wk1", {{0, "Employer 9"}, {1, "2016"}, {2, "present"}}},
                   {"resume$.wk2", {{0, "Employer 8"}, {1, "2014"}, {2, "2015"}}},
                   {"resume$.wk3", {{0, "Employer 7"}, {3, "Town 7"}, {4, "ST"}}},
                   {"resume$.wk4", {{0, "Employer 6"}, {9, "Did thing 6.4"}}}}},
        InputCase{
            "NoWork",
            "no_work.json",
            "",
            {"--second-contact=phone"},
            0,
            {"INPUT: warning: education[2]: only the two most recent schools have windows; "
             "\"Summer School\" is left out (it is in asc$.dat)",
             "INPUT: warning: skills[4]: left out of work window 1, which shows four items "
             "(it is in asc$.dat)",
             "INPUT: warning: resume$.wk4: work window 4 has nothing to show: it shows only "
             "\" to \" and \",\""},
            {{"resume$.per", {{5, "555-0100"}, {6, "555-0100"}}},
             {"RESUME$.OBJ", {{0, "Graduate looking for a first job"}}},
             {"resume$.edu",
              {{0, "Anytown College"},
               {3, "\"Bachelor of Arts, History\""},
               {4, "2020 to 2024"},
               {5, "Anytown High School"}}},
             {"resume$.wk1",
              {{0, "Skills"}, {1, ""}, {6, "Writing"}, {7, "\"Research: archives, interviews\""}}},
             {"resume$.wk2", {{0, "Languages"}, {6, "English (Native)"}}},
             {"resume$.wk3",
              {{0, "Projects"}, {6, "Town history site: A website about the town's old mills."}}},
             // An empty last field is written "", as a Unix file's last blank lines are no data.
             {"resume$.wk4", {{0, ""}, {8, ""}, {9, "\"\""}}},
             {"resume$.ref", {{0, "Available on request"}, {4, ""}}}}},
        InputCase{"BrokenJson",
                  "",
                  "{\n  \"basics\": {\"name\": \"x\",,}\n}\n",
                  {},
                  1,
                  {"INPUT:2:26: error: invalid JSON: syntax error while parsing object key - "
                   "unexpected ','; expected string literal"},
                  {}},
        InputCase{"NotAnObject",
                  "",
                  "[1, 2]",
                  {},
                  1,
                  {"INPUT: error: not a JSON Resume object: the document is an array, not an "
                   "object"},
                  {}},
        InputCase{"AnObjectWithNoneOfTheSections",
                  "",
                  "{\"name\": \"Robin\"}",
                  {},
                  1,
                  {"INPUT: error: not a JSON Resume object: it has none of the sections basics, "
                   "work, education, skills, languages, projects, volunteer, awards, "
                   "certificates, publications, interests, references"},
                  {}},
        InputCase{"AValueOfTheWrongType",
                  "",
                  "{\"work\": [{\"name\": \"A\", \"highlights\": \"all of it\"}]}",
                  {},
                  1,
                  {"INPUT: error: work[0].highlights: expected an array, found a string"},
                  {}},
        InputCase{"OutputNamingARegularFile",
                  "",
                  "{\"basics\": {\"name\": \"A\"}}",
                  {"-o", "SCRATCH/input.json"},
                  1,
                  {"career-import: error: SCRATCH/input.json: not a directory"},
                  {}},
        InputCase{"OutputThatCannotBeWritten",
                  "",
                  "{\"basics\": {\"name\": \"A\"}}",
                  {"-o", "/proc"},
                  1,
                  {},
                  {}},
        InputCase{"UnreadableInput",
                  "missing.json",
                  "",
                  {},
                  1,
                  {"INPUT: error: cannot read it: No such file or directory"},
                  {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ImportTest, ExistingFilesAreReplacedOnlyWithForceAndOnlyAsTheImportWroteThem) {
  ScratchDirectory site;
  // These names differ in case from the resume$.per and asc$.dat that an import writes, so the
  // refusals below also show that existing files are found without regard to case and reported
  // under the names they have on disk.
  WriteFile(site.Path() / "RESUME$.PER", "old\r\n");
  WriteFile(site.Path() / "Asc$.Dat", "old\r\n");
  WriteFile(site.Path() / "notes.txt", "mine\n");
  const std::string input = (kData / "sample.json").string();
  // Kept to show after each refusal that no file was changed, added or left behind.
  const std::map<std::string, std::string> before = Entries(site.Path());

  const Outcome refused = Import({input, "-o", site.Path().string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(
      HasLine(refused.err, "career-import: error: " + (site.Path() / "RESUME$.PER").string() +
                               " exists; give --force to replace it"));
  EXPECT_TRUE(HasLine(refused.err, "career-import: error: " + (site.Path() / "Asc$.Dat").string() +
                                       " exists; give --force to replace it"));
  EXPECT_EQ(Entries(site.Path()), before);

  // Files of the author's own are never replaced, even with --force.
  const Outcome not_own = Import({"--force", input, "-o", site.Path().string()});
  // There is no record of an earlier import here, so both files count as somebody else's, whatever
  // they contain.
  EXPECT_EQ(not_own.status, 1);
  const std::string error = "career-import: error: ";
  // The whole of standard error is compared, which also shows that no warnings about the resume
  // were printed before the refusal.
  EXPECT_EQ(not_own.err, error + site.Path().string() +
                             " holds resume files that are not as career-import wrote them, and "
                             "--force replaces only those that are:\n" +
                             error + "  " + (site.Path() / "RESUME$.PER").string() +
                             " (not written by career-import)\n" + error + "  " +
                             (site.Path() / "Asc$.Dat").string() +
                             " (not written by career-import)\n" + error +
                             "move them somewhere else (or delete them), then import again\n");
  EXPECT_EQ(Entries(site.Path()), before);

  // An import's own files, found without regard to case, are replaced under the names they have.
  fs::remove(site.Path() / "RESUME$.PER");
  // With both files gone the next import needs no --force, and it leaves the record that the
  // forced one relies on.
  fs::remove(site.Path() / "Asc$.Dat");
  ASSERT_EQ(Import({input, "-o", site.Path().string()}).status, 0);
  // The record still says resume$.per. The ownership check matches names as DOS does and then
  // compares the hash, which a rename does not change, so the file still counts as the import's
  // own.
  fs::rename(site.Path() / "resume$.per", site.Path() / "RESUME$.PER");
  const Outcome forced = Import({"--force", input, "-o", site.Path().string()});
  ASSERT_EQ(forced.status, 0) << forced.err;
  // The expected result is the sample with one file under its other name, and with the unrelated
  // notes.txt kept.
  std::map<std::string, std::string> expected = Entries(kData / "expected" / "sample");
  expected["RESUME$.PER"] = expected.at("resume$.per");
  expected.erase("resume$.per");
  expected["notes.txt"] = "mine\n";
  const std::map<std::string, std::string> after = Entries(site.Path());
  // Not compared as whole maps: the record lists the file as RESUME$.PER here, so its bytes differ
  // from those of the sample's record. The renamed file and the number of entries are compared
  // instead.
  EXPECT_EQ(after.at("RESUME$.PER"), expected.at("RESUME$.PER"));
  EXPECT_FALSE(after.contains("resume$.per"));
  EXPECT_EQ(after.size(), expected.size());
}

// Changed by hand since the import: a set of the author's own now, which --force leaves alone,
// naming five of the files and counting the rest.
TEST(ImportTest, ForceRefusesImportedFilesChangedSinceNamingFiveOfThem) {
  ScratchDirectory site;
  const std::string input = (kData / "sample.json").string();
  ASSERT_EQ(Import({input, "-o", site.Path().string()}).status, 0);
  // The configuration file is left as imported, so nine files differ from the record: five are
  // named and four are counted.
  for (const std::string_view name : resume::kResumeFiles)
    if (name != resume::kConfigFile) WriteFile(site.Path() / name, "edited\r\n");
  // Taken after the edits, as it is the edited files that have to survive.
  const std::map<std::string, std::string> before = Entries(site.Path());
  const Outcome run = Import({"--force", input, "-o", site.Path().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(HasLine(run.err, "career-import: error:   " + (site.Path() / "resume$.per").string() +
                                   " (changed since career-import wrote it)"));
  // The three spaces are the one after "error:" and the two that indent the list.
  EXPECT_TRUE(HasLine(run.err, "career-import: error:   and 4 more"));
  // Eight lines: the heading, five names, the count of the other four and the closing advice. More
  // would mean that names past the fifth or warnings had been printed.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 8);
  EXPECT_EQ(Entries(site.Path()), before);
}

// The verifier is called at the one moment that matters, when the staged files are complete and
// none has been moved. The test records what it sees there and looks at it after the run.
TEST(ImportTest, TheCheckSeesAllTenFilesInsideTheTargetBeforeAnyIsInPlace) {
  ScratchDirectory site;
  fs::path checked;
  std::map<std::string, std::string> seen;
  size_t in_place = 0;
  const Outcome run = Import({(kData / "sample.json").string(), "-o", site.Path().string()},
                             [&](const fs::path& directory) {
                               checked = directory;
                               seen = Entries(directory);
                               // Counts the entries of the target during the check, where a file
                               // already in place would make it more than one.
                               in_place = Entries(site.Path()).size();
                               // Still gives the real verdict, so the import goes on and the
                               // clean-up after a success can be checked too.
                               return CheckWrittenFiles(directory);
                             });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(checked.parent_path(), site.Path());
  // The staging directory holds just what will end up in the target, the record included.
  EXPECT_EQ(seen, Entries(kData / "expected" / "sample"));
  EXPECT_EQ(in_place, 1u);  // only the temporary directory itself
  // Once the files have been moved, the directory that held them is gone.
  EXPECT_FALSE(fs::exists(checked));
}

TEST(ImportTest, AFailedCheckLeavesTheDirectoryAsItWas) {
  ScratchDirectory site;
  // The first import uses another resume, so a single file replaced by the failed second run would
  // differ from what was there. It also writes the record without which --force would be refused
  // before the check was reached.
  ASSERT_EQ(Import({(kData / "nine_jobs.json").string(), "-o", site.Path().string()}).status, 0);
  const std::map<std::string, std::string> unchanged = Entries(site.Path());
  const Outcome run =
      Import({"--force", (kData / "sample.json").string(), "-o", site.Path().string()},
             [](const fs::path&) {
               // Stands in for a check that finds a fault, as the files made from the sample have
               // none.
               VerifyResult result;
               result.errors.push_back("resume$.wk3:1:1: error: something");
               return result;
             });
  EXPECT_EQ(run.status, 1);
  // The heading and each error of the verifier go out as lines of their own, with the program's
  // name in front.
  EXPECT_TRUE(HasLine(run.err,
                      "career-import: error: the written files do not pass the check, so none "
                      "was put in place:"));
  EXPECT_TRUE(HasLine(run.err, "career-import: error: resume$.wk3:1:1: error: something"));
  // Equal entries mean old contents, the old record and no staging directory left.
  EXPECT_EQ(Entries(site.Path()), unchanged);
}

TEST(ImportTest, TheReadBackCheckFindsAFileTheViewerWouldStopOn) {
  ScratchDirectory site;
  // The expected files are copied in without an import, so the check is tested by itself. It has
  // to pass first, or the error below could come from something other than the shortened file.
  for (const auto& [name, bytes] : Entries(kData / "expected" / "sample"))
    WriteFile(site.Path() / name, bytes);
  EXPECT_TRUE(CheckWrittenFiles(site.Path()).Passed());
  // A work window takes ten fields and this file has three, so a reader runs out of data in the
  // middle of the window.
  WriteFile(site.Path() / "resume$.wk3", "Only\r\nthree\r\nfields\r\n");
  const VerifyResult result = CheckWrittenFiles(site.Path());
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_NE(result.errors[0].find("Error 62"), std::string::npos) << result.errors[0];
}

// The viewer has to tell the two charsets apart by the bytes alone, so a file whose code page 437
// form is also valid UTF-8 would show other letters. That file is written in UTF-8 instead, and a
// warning says so.
TEST(ImportTest, ACodePage437FileWhoseBytesWouldReadAsUtf8IsWrittenInUtf8) {
  ScratchDirectory scratch;
  const fs::path input = scratch.Path() / "input.json";
  // In code page 437 the letters of the name are E1h 81h 82h, a valid UTF-8 sequence.
  WriteFile(input, R"({"basics": {"name": "ßüé"}})");
  const fs::path site = scratch.Path() / "site";
  fs::create_directory(site);
  const Outcome run = Import({input.string(), "-o", site.string(), "--code-page-437"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(HasLine(run.err, input.string() +
                                   ": warning: resume$.per: written in UTF-8, as its code page "
                                   "437 bytes would read as UTF-8; the viewer shows the same "
                                   "text"));
  const std::string personal = ReadFile(site / "resume$.per");
  // Just the charset changes: the line still ends in CR LF, as --code-page-437 asks.
  EXPECT_TRUE(personal.starts_with("ßüé\r\n"));
  // Going back to code page 437 gives the three bytes of the name and the line end, 5 in all,
  // which shows that no letter was lost on the way.
  EXPECT_EQ(resume::TranscodeUtf8ToCp437(personal).text.substr(0, 5), "\xE1\x81\x82\r\n");
}

TEST(ImportTest, UnixUtf8FilesReadBackAsTheCodePage437FilesDo) {
  // The samples between them bring accents, replaced characters, cut texts, left out jobs and
  // empty windows.
  for (const char* sample : {"sample.json", "accents.json", "nine_jobs.json", "no_work.json"}) {
    ScratchDirectory utf8;
    ScratchDirectory dos;
    const std::string input = (kData / sample).string();
    ASSERT_EQ(Import({input, "-o", utf8.Path().string()}).status, 0) << sample;
    ASSERT_EQ(Import({input, "-o", dos.Path().string(), "--code-page-437"}).status, 0) << sample;
    // The default output has Unix line ends, so a CR anywhere, the record included, is wrong.
    for (const auto& [name, bytes] : Entries(utf8.Path()))
      EXPECT_EQ(bytes.find('\r'), std::string::npos) << sample << " " << name;
    // The raw bytes of the two sets differ. Both are compared after being read as the viewer reads
    // them, which gives code page 437 text without line ends.
    EXPECT_EQ(AsTheViewerReadsIt(utf8.Path()), AsTheViewerReadsIt(dos.Path())) << sample;
  }
}

TEST(ImportTest, AMissingOutputDirectoryIsMadeWhereItsParentIsThere) {
  ScratchDirectory scratch;
  const std::string input = (kData / "sample.json").string();
  // Not created here: the import has to make this last level itself, as the scratch directory
  // above it exists.
  const fs::path fresh = scratch.Path() / "cv";
  const Outcome made = Import({input, "-o", fresh.string()});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(Entries(fresh), Entries(kData / "expected" / "sample"));

  // Nothing is made two levels down, and the output is found wanting before any warning.
  const fs::path deeper = scratch.Path() / "missing" / "cv";
  // mkdir makes one level and fails when the parent is missing too; the message adds that reason
  // to the system's own.
  const Outcome refused = Import({input, "-o", deeper.string()});
  EXPECT_EQ(refused.status, 1);
  // This sample gives warnings when it is imported, so an exact match on the one error line shows
  // that the output was looked at before any were printed.
  EXPECT_EQ(refused.err, "career-import: error: " + deeper.string() +
                             ": No such file or directory (its parent directory is missing too)\n");
  EXPECT_FALSE(fs::exists(scratch.Path() / "missing"));

  // A directory made for an import that then fails is taken away again.
  const fs::path unused = scratch.Path() / "unused";
  // The check fails after the directory has been made and the files staged in it. The import
  // removes the directory with rmdir, which works on an empty one, so its absence also shows that
  // the staging directory was cleared first.
  const Outcome failed = Import({input, "-o", unused.string()}, [](const fs::path&) {
    VerifyResult result;
    result.errors.push_back("x");
    return result;
  });
  EXPECT_EQ(failed.status, 1);
  EXPECT_FALSE(fs::exists(unused));
}

// The warnings are collected while the resume is built, before the target is looked at, but they
// are printed after the existing files have been accepted. A refused import therefore says just
// why it was refused.
TEST(ImportTest, ExistingFilesAreRefusedBeforeAnyWarning) {
  ScratchDirectory site;
  WriteFile(site.Path() / "resume$.per", "old\r\n");
  const Outcome run = Import({(kData / "sample.json").string(), "-o", site.Path().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "career-import: error: " + (site.Path() / "resume$.per").string() +
                         " exists; give --force to replace it\n");
}

TEST(ImportTest, AReplacedFileKeepsItsMode) {
  ScratchDirectory site;
  ASSERT_EQ(Import({(kData / "nine_jobs.json").string(), "-o", site.Path().string()}).status, 0);
  // 0640 is set by hand so that the test can tell the mode carried over from the one a newly made
  // file would get.
  chmod((site.Path() / "resume$.per").c_str(), 0640);
  // Another resume is imported over the first, so the contents are really exchanged and not left
  // alone.
  ASSERT_EQ(
      Import({"--force", (kData / "sample.json").string(), "-o", site.Path().string()}).status, 0);
  struct stat info {};
  ASSERT_EQ(stat((site.Path() / "resume$.per").c_str(), &info), 0);
  // The mask drops the bits for the file type and keeps the permissions.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Builds by hand the two states that a stopped run can leave, then starts a normal import. Stopped
// runs are finished before existing files are looked at, so the repair happens even though this
// import is then refused.
TEST(ImportTest, AnImportStoppedPartWayIsCompletedOrUndoneByTheNext) {
  ScratchDirectory site;
  const std::string input = (kData / "sample.json").string();
  const std::map<std::string, std::string> expected = Entries(kData / "expected" / "sample");
  ASSERT_EQ(Import({input, "-o", site.Path().string()}).status, 0);
  // Two files are set apart from the sample, so it can be seen which of them the completed run
  // touches.
  WriteFile(site.Path() / "resume$.per", "old\r\n");
  WriteFile(site.Path() / "resume$.ref", "old\r\n");
  // Stopped after its journal and one of its two moves: the next import makes the other.
  const fs::path committed = site.Path() / ".career-import-abc123";
  fs::create_directory(committed);
  // Just resume$.ref is still staged. The journal lists resume$.per as well, and its absence from
  // the staging directory means that its move was already made.
  WriteFile(committed / "resume$.ref", expected.at("resume$.ref"));
  // A line of the journal gives the staged name, a slash and the name in the target.
  WriteFile(committed / "journal", "resume$.per/resume$.per\nresume$.ref/resume$.ref\n");
  // Stopped before its journal: removed, and nothing of it used.
  const fs::path unfinished = site.Path() / ".career-import-def456";
  fs::create_directory(unfinished);
  WriteFile(unfinished / "resume$.wk1", "half");
  const Outcome next = Import({input, "-o", site.Path().string()});
  EXPECT_EQ(next.status, 1);  // the files are there, and it was not given --force
  EXPECT_TRUE(HasLine(
      next.err, "career-import: completed the import stopped part way in " + committed.string()));
  EXPECT_TRUE(HasLine(next.err, "career-import: removed " + unfinished.string() +
                                    ", left by an import stopped before it changed anything"));
  // resume$.ref is back to the sample's contents, as it was moved in from the staging directory.
  // resume$.per keeps "old", because its move counts as done. The half-written resume$.wk1 has
  // left no trace, and neither staging directory is in the listing.
  std::map<std::string, std::string> now = expected;
  now["resume$.per"] = "old\r\n";
  EXPECT_EQ(Entries(site.Path()), now);
}

// The second half of the journal's line is a path and not the name of a resume file. Were it
// followed, a prepared directory could make the import write outside its own set of files.
TEST(ImportTest, AJournalNamingAnythingButTheResumesFilesIsNeverFollowed) {
  ScratchDirectory site;
  WriteFile(site.Path() / "notes.txt", "mine\n");
  const fs::path staging = site.Path() / ".career-import-abc123";
  fs::create_directory(staging);
  WriteFile(staging / "resume$.per", "new\n");
  WriteFile(staging / "journal", "resume$.per/../notes.txt\n");
  const Outcome run = Import({(kData / "sample.json").string(), "-o", site.Path().string()});
  // Success without --force also shows that the staged resume$.per was not moved into the target,
  // where it would have made this import refuse.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(site.Path() / "notes.txt"), "mine\n");
  EXPECT_FALSE(fs::exists(staging));
}

TEST(ImportTest, ANumberWhereTheSchemaHasAStringIsTakenWithAWarning) {
  // Both values are plain numbers in the input, one in basics and one a level deeper, so the
  // warning has to give the full path.
  const JsonImport number(R"({"basics": {"name": 5, "location": {"postalCode": 12345}}})");
  ASSERT_EQ(number.run.status, 0) << number.run.err;
  EXPECT_TRUE(HasLine(number.run.err, number.Warning("basics.name: a number where JSON Resume "
                                                     "has a string; taken as \"5\"")));
  EXPECT_TRUE(HasLine(number.run.err, number.Warning("basics.location.postalCode: a number "
                                                     "where JSON Resume has a string; taken as "
                                                     "\"12345\"")));
  // The first field of resume$.per is the name, so the number is used as text and not just
  // reported.
  EXPECT_EQ(Lines(ReadFile(number.site / "resume$.per")).at(0), "5");
}

TEST(ImportTest, ANumberBeyondADoubleIsNoErrorWhereItIsNotUsed) {
  // 1e400 and -2E+999 are beyond the largest double, about 1.8e308, and 1e-999 is below the
  // smallest. They stand under a name that the importer does not use, so none of them may stop the
  // import.
  const JsonImport unused(R"({"basics": {"name": "A"}, "x": [1e400, -2E+999, 1e-999]})");
  EXPECT_EQ(unused.run.status, 0) << unused.run.err;
  const JsonImport used(R"({"basics": {"name": 1e400}})");
  ASSERT_EQ(used.run.status, 0) << used.run.err;
  // The digits come out as they were typed, which a trip through a double could not do.
  EXPECT_EQ(Lines(ReadFile(used.site / "resume$.per")).at(0), "1e400");
  // A syntax error after one is still placed where it stands in the file.
  const JsonImport broken("{\"x\": 1e400, \"basics\": {,}}");
  // The place is that of the second comma: the brace that opens basics is in column 24 and the
  // comma right after it in column 25.
  EXPECT_EQ(broken.run.status, 1);
  EXPECT_NE(broken.run.err.find("input.json:1:25: error: invalid JSON"), std::string::npos)
      << broken.run.err;
}

TEST(ImportTest, WhatLiesDeeperThanTheSchemaIsNotKeptButAWrongTypeIsStillNamed) {
  // 100000 arrays, one inside the other: handling them with a nested call for each level could use
  // up the stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Under a name that is not used, the nested arrays are passed over and the import succeeds.
  const JsonImport unused(R"({"basics": {"name": "A"}, "x": )" + deep + "}");
  EXPECT_EQ(unused.run.status, 0) << unused.run.err;
  // The same arrays where a string belongs. The error names the outermost one, which is enough to
  // know the type.
  const JsonImport used(R"({"basics": {"name": )" + deep + "}}");
  EXPECT_EQ(used.run.status, 1);
  EXPECT_TRUE(HasLine(used.run.err, used.input.string() +
                                        ": error: basics.name: expected a string, found an array"));
}

TEST(ImportTest, MembersOfOtherNamesAreNotKeptAndWhatFollowsThemIsStillRead) {
  // Nothing under an unknown name is read, not even a wrong type or a huge number; of a member
  // given twice the last counts.
  const JsonImport run(
      R"({"basics": {"zz": {"name": 5, "x": [[1e400]]}, "name": "A", "label": "B", "name": "C"},)"
      R"( "other": {"work": 7}, "skills": [{"q": [], "name": "S", "level": 3}]})");
  ASSERT_EQ(run.run.status, 0) << run.run.err;
  // The name is given first as "A" and last as "C".
  EXPECT_EQ(Lines(ReadFile(run.site / "resume$.per")).at(0), "C");
  // The wrong type and the huge number under "zz" would have been reported with this path.
  EXPECT_EQ(run.run.err.find("zz"), std::string::npos) << run.run.err;
  // Has to come before the check that the text is found once: that one compares the first place
  // with the last, and they would also agree if it were not there at all.
  EXPECT_TRUE(HasLine(run.run.err, run.Warning("skills[0].level: a number where JSON Resume has "
                                               "a string; taken as \"3\"")));
  // Read for the whole resume and for a work window, it is named once.
  EXPECT_EQ(run.run.err.find("skills[0].level"), run.run.err.rfind("skills[0].level"));
  // A member of another name still makes its object one with content.
  const JsonImport awards(R"({"basics": {"name": "A"}, "awards": {"zz": 1}})");
  // The unknown member "zz" is not kept, but the object is not taken for an empty one, and so its
  // wrong type is an error and not passed over.
  EXPECT_EQ(awards.run.status, 1);
  EXPECT_TRUE(HasLine(awards.run.err, awards.input.string() +
                                          ": error: awards: expected an array, found an object"));
}

TEST(ImportTest, TheInputIsReadInPiecesWithoutChangingWhatIsRead) {
  // A huge number across the end of the first piece read, a long text, and a syntax error far
  // into the file, on its second line.
  const std::string padding(65536 - std::string_view(R"({"basics": {"label": ")").size() -
                                std::string_view(R"(", "name": )").size() - 2,
                            'a');
  // The text before the padding is 22 characters long and the text after it 11, so the padding is
  // 65501 and the number starts at offset 65534. "1e" is then the end of the first 65536 bytes,
  // and "400" the start of the next piece.
  const JsonImport huge(R"({"basics": {"label": ")" + padding + R"(", "name": 1e400}})");
  ASSERT_EQ(huge.run.status, 0) << huge.run.err;
  EXPECT_EQ(Lines(ReadFile(huge.site / "resume$.per")).at(0), "1e400");
  // Longer than one piece, so a single string has to be put together from two reads.
  const std::string words(100000, 'w');
  const JsonImport long_text(R"({"basics": {"name": "A", "summary": ")" + words + R"("}})");
  ASSERT_EQ(long_text.run.status, 0) << long_text.run.err;
  // The mark of a cut goes on the last line of the window, so the first has to be the letter w
  // from end to end.
  EXPECT_EQ(Lines(ReadFile(long_text.site / resume::kObjectiveFile)).at(0).find_first_not_of('w'),
            std::string::npos);
  const JsonImport broken(R"({"basics": {"name": ")" + padding + "\",\n  x}}");
  EXPECT_EQ(broken.run.status, 1);
  EXPECT_NE(broken.run.err.find("input.json:2:3: error: invalid JSON"), std::string::npos)
      << broken.run.err;
}

TEST(ImportTest, WhatTheWholeResumeLeavesOutIsKnownByPathAndByEntry) {
  LeftOut left_out;
  left_out.Add("basics.summary");
  // The indices are given out of order on purpose: the lookup must not depend on the order in
  // which entries were added.
  left_out.AddEntries("work", {70, 64});
  // An entry that is left out takes what lies beneath it along, as in work[70].highlights[0].
  for (std::string_view const held : {"basics.summary", "work[64]", "work[70].highlights[0]"})
    EXPECT_TRUE(left_out.Holds(held)) << held;
  // work[6] and work[640] share digits with work[64], so comparing the start of the text would get
  // them wrong. A parent such as "basics" is not left out because one of its members is, and the
  // same index in another list does not count.
  for (std::string_view const kept : {"basics", "work[6]", "work[640]", "work", "skills[64]"})
    EXPECT_FALSE(left_out.Holds(kept)) << kept;
}

TEST(ImportTest, AnInputOver16MiBIsRefusedAndSoIsOneThatNeverEnds) {
  ScratchDirectory scratch;
  const fs::path large = scratch.Path() / "large.json";
  // 16 MiB of letters and the JSON around them come to just over the bound. The size of a regular
  // file is known when it is opened, so it is refused before it is read.
  WriteFile(large, "{\"basics\": {\"summary\": \"" + std::string(16 * 1024 * 1024, 'a') + "\"}}");
  // /dev/zero is no regular file and has no size to look at, so it has to be stopped by counting
  // the bytes as they are read.
  for (const fs::path& input : {large, fs::path("/dev/zero")}) {
    const Outcome run = Import({input.string(), "-o", (scratch.Path() / "site").string()});
    EXPECT_EQ(run.status, 1);
    // The two refusals read the same, and no other line comes with them.
    EXPECT_EQ(run.err, input.string() + ": error: too large: an import reads files under 16 MiB\n");
  }
}

// Twenty jobs for four windows leave 16 out. These warnings differ just in the index in the path
// and the number in the message, so they are one kind: 5 are shown and the other 11 are counted.
TEST(ImportTest, ManyWarningsOfOneKindAreCountedInOneLine) {
  std::string jobs;
  for (int i = 0; i < 20; ++i)
    jobs += (i ? "," : "") + std::string(R"({"name": "E", "startDate": "2000"})");
  const JsonImport run(R"({"basics": {"name": "A"}, "work": [)" + jobs + "]}");
  ASSERT_EQ(run.run.status, 0) << run.run.err;
  const std::string left_out = "only the four most recent jobs have work windows";
  size_t shown = 0;
  // Moves on by one character after each find, so the same place is not counted twice. The
  // counting line has words of its own and does not add to the sum.
  for (size_t at = 0; (at = run.run.err.find(left_out, at)) != std::string::npos; ++at) ++shown;
  EXPECT_EQ(shown, kShownOfAKind);
  EXPECT_TRUE(
      HasLine(run.run.err, run.Warning("work[*]: and 11 more warnings like the one above")));
}

TEST(ImportTest, MessagesWriteOutWhatATerminalWouldActOn) {
  // A job's name with ESC, a C1 control and a right-to-left override, quoted in a warning.
  std::string jobs;
  // Four jobs of 2001 take the four work windows, so the older one that follows is left out and
  // its name is quoted in a warning.
  for (int i = 0; i < 4; ++i) jobs += R"({"name": "E", "startDate": "2001"},)";
  jobs += R"({"name": "Evil\u001b]2;x\u0007\u0085\u202eCorp", "startDate": "2000"})";
  const JsonImport utf8(R"({"basics": {"name": "Zoë"}, "work": [)" + jobs + "]}");
  ASSERT_EQ(utf8.run.status, 0) << utf8.run.err;
  // Each control character is written out in visible form, while the rest of the name stays
  // readable.
  EXPECT_TRUE(HasLine(utf8.run.err,
                      utf8.Warning("work[4]: only the four most recent jobs have work windows; "
                                   "\"Evil\\e]2;x\\x07\\u{0085}\\u{202E}Corp\" is left out (it "
                                   "is in asc$.dat)")));
  // Outside a UTF-8 locale every message is ASCII.
  const JsonImport ascii(R"({"basics": {"name": "Łukasz"}})", {}, pc::MessageCharset::kAscii);
  ASSERT_EQ(ascii.run.status, 0) << ascii.run.err;
  EXPECT_TRUE(HasLine(ascii.run.err, ascii.Warning("basics.name: \"\\u{0141}\" (U+0141) shows "
                                                   "as \"L\"")));
  // The cast is needed because char may be signed: a byte from 0x80 up would then be negative and
  // pass the comparison.
  for (const char c : ascii.run.err) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  // A parse error's "last read" too.
  const JsonImport broken("{\"basics\": \u202e}");
  // Here the compiler writes the character into the file as the UTF-8 bytes E2 80 AE. The parser
  // stops at the first of them, so the message quotes half a character, which has to be escaped
  // too.
  EXPECT_EQ(broken.run.status, 1);
  EXPECT_NE(broken.run.err.find("last read: '\"basics\": \\xe2'"), std::string::npos)
      << broken.run.err;
}

TEST(ImportTest, SecondContactChoosesWhatFollowsW) {
  ScratchDirectory scratch;
  const fs::path input = scratch.Path() / "input.json";
  WriteFile(input,
            R"({"basics": {"name": "A", "email": "a@example.com", "phone": "555-0100",
                "url": "https://a.example.com"}})");
  // The first pair gives no option and has to match the second, which shows that email is the
  // default. The three contacts differ, so a mixed-up choice cannot pass.
  for (const auto& [choice, shown] : std::vector<std::pair<std::string, std::string>>{
           {"", "a@example.com"},
           {"--second-contact=email", "a@example.com"},
           {"--second-contact=phone", "555-0100"},
           {"--second-contact=url", "https://a.example.com"},
           {"--second-contact=none", "\"\""}}) {  // the empty last field
    // A directory for each choice, as a second import into the same one would need --force.
    const fs::path site = scratch.Path() / ("site" + choice);
    fs::create_directory(site);
    std::vector<std::string> arguments = {input.string(), "-o", site.string()};
    if (!choice.empty()) arguments.push_back(choice);
    ASSERT_EQ(Import(arguments).status, 0) << choice;
    // Field 6 is the second contact. With "none" it is an empty last field and is written as a
    // pair of quotes.
    EXPECT_EQ(Lines(ReadFile(site / "resume$.per")).at(6), shown) << choice;
  }
}

// `err` holds just the reason; the test adds the program's name in front and the usage after it.
struct CommandCase {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string err;
};

void PrintTo(const CommandCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, RefusesAWrongCommandLineWithItsReasonAndTheUsage) {
  const Outcome run = Import(GetParam().arguments);
  EXPECT_EQ(run.status, GetParam().status);
  // The whole text is compared, so the reason comes first and nothing else is mixed in.
  EXPECT_EQ(run.err, "career-import: " + GetParam().err + "\n" + std::string(kUsage) +
                         "\nTry 'career-import --help' for more information.\n");
  EXPECT_EQ(run.out, "");
}

// The files named here do not exist. Status 2, where an unreadable input would give 1, shows that
// the command line is judged before any file is opened.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandCase{"NoFile", {}, 2, "no JSON Resume file given"},
        CommandCase{"TwoFiles", {"a.json", "b.json"}, 2, "more than one JSON Resume file given"},
        CommandCase{"UnknownLongOption", {"--bogus", "a.json"}, 2, "unknown option '--bogus'"},
        CommandCase{"UnknownShortOption", {"-x", "a.json"}, 2, "unknown option '-x'"},
        CommandCase{"OutputWithoutDirectory", {"a.json", "-o"}, 2, "option '-o' needs an argument"},
        CommandCase{"UnknownSecondContact",
                    {"a.json", "--second-contact=fax"},
                    2,
                    "--second-contact takes email, phone, url or none, not 'fax'"},
        CommandCase{"SecondContactWithoutValue",
                    {"a.json", "--second-contact"},
                    2,
                    "option '--second-contact' needs an argument"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(CommandLineTest, HelpAndVersionGoToStandardOutput) {
  // No input file is given, which would be a usage error if the operands were looked at before the
  // request for help was answered.
  const Outcome help = Import({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with(std::string(kUsage) + "\n"));
  EXPECT_EQ(help.err, "");
  const Outcome version = Import({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, VersionText());
  EXPECT_EQ(version.err, "");
}

TEST(CommandLineTest, OptionsMayStandOnEitherSideOfTheFile) {
  // ParseCommandLine is called directly, so the program's name has to be given here; the Import
  // helper adds it by itself.
  const Command before = ParseCommandLine({"career-import", "--force", "-o", "d", "r.json"});
  // The file stands before the options, so parsing must not stop at the first operand. The values
  // are checked because an option taken for an operand would be lost.
  const Command after = ParseCommandLine({"career-import", "r.json", "--months", "-o", "d"});
  EXPECT_EQ(before.action, CommandAction::kImport);
  EXPECT_TRUE(before.request.force);
  EXPECT_EQ(before.request.input, "r.json");
  EXPECT_EQ(after.request.directory, "d");
  EXPECT_TRUE(after.request.options.months);
}

}  // namespace
}  // namespace import_resume
