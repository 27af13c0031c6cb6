// The site's resume files read back as the viewer reads the originals: a table of files in
// UTF-8 and code page 437, with quotes, commas and line ends where the field syntax meets the
// characters that transcoding straightens, each compared field by field (line by line for the
// whole resume) through the program's own readers.
#include "publish/site_resume.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc/dos_files.h"
#include "resume/field_reader.h"
#include "resume/file_names.h"
#include "resume/resume_file.h"
#include "resume/resume_lines.h"
#include "resume/transcoding.h"
#include "support/virtual_file_system.h"

namespace publish {
namespace {

namespace fs = std::filesystem;

// The bundled sample, so every case is a whole resume with one file of its own.
void CreateSample(testing_support::VirtualFileSystem& directory) {
  for (const fs::directory_entry& entry : fs::directory_iterator(CAREER_SAMPLE_DIR)) {
    std::ifstream in(entry.path(), std::ios::binary);
    directory.Create(entry.path().filename().string(),
                     std::string(std::istreambuf_iterator<char>(in), {}));
  }
}

// What the viewer reads from a file: its fields, or for the whole resume its lines.
std::vector<std::string> AsTheViewerReads(pc::FileSystem& directory, std::string_view name) {
  pc::DosFiles files(directory);
  pc::DataFile& file = resume::OpenResumeFile(files, name);
  std::vector<std::string> read;
  if (name == resume::kWholeResumeFile) {
    resume::ResumeLines lines;
    const int count = resume::ReadResumeLines(file, lines);
    read.assign(lines.begin() + 1, lines.begin() + 1 + count);
    return read;
  }
  std::string field;
  while (!resume::EndOfData(file)) {
    resume::ReadField(file, field);
    read.push_back(field);
  }
  return read;
}

const SiteFile& FileNamed(const SiteResume& site, std::string_view name) {
  for (const SiteFile& file : site.files) {
    if (file.name == name) return file;
  }
  throw std::runtime_error("no site file " + std::string(name));
}

struct SiteCase {
  std::string_view name;  // of the test
  std::string_view file;
  std::string contents;
};

void PrintTo(const SiteCase& c, std::ostream* out) {
  *out << c.name;
}

class SiteResumeTest : public ::testing::TestWithParam<SiteCase> {};

TEST_P(SiteResumeTest, SiteFileReadsBackAsTheViewerReadsTheOriginal) {
  const SiteCase& c = GetParam();
  testing_support::VirtualFileSystem original;
  CreateSample(original);
  original.Create(c.file, c.contents);

  const SiteResume site = ReadSiteResume(original);
  ASSERT_EQ(site.files.size(), resume::kResumeFileCount);
  const SiteFile& written = FileNamed(site, c.file);
  testing_support::VirtualFileSystem published;
  published.Create(written.name, written.contents);

  EXPECT_EQ(AsTheViewerReads(published, c.file), AsTheViewerReads(original, c.file));
  EXPECT_TRUE(site.changes.empty()) << site.changes.front().message;
  // Code page 437 with DOS line ends (a line end inside a quoted field stays as the field holds
  // it): nothing the web program would need to transcode.
  EXPECT_FALSE(resume::IsUtf8WithHighBytes(written.contents));
  EXPECT_TRUE(written.contents.ends_with("\r\n"));
}

// Curly quotes (U+201C, U+201D), a full-width comma (U+FF0C) and an e with acute in UTF-8.
constexpr std::string_view kOpen = "\xE2\x80\x9C";
constexpr std::string_view kClose = "\xE2\x80\x9D";
constexpr std::string_view kWideComma = "\xEF\xBC\x8C";
constexpr std::string_view kE = "\xC3\xA9";

std::string Utf8(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) text += part;
  return text;
}

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

std::vector<SiteCase> SiteCases() {
  return {
      {"CurlyQuotesInsideAnUnquotedField", "RESUME$.OBJ",
       Utf8({"I keep ", kOpen, "boring", kClose, " technology boring.\n", "Montr", kE, "al\n", "\n",
             "Line four\n"})},
      {"QuotedFieldsWithCommasAndLineEndsInUtf8", "resume$.per",
       Utf8({"Zo", kE, " N", "\n", "\"Flat 3, 12 Rue de l'", kE, "glise\"\n", "\"Montr", kE,
             "al,\nQC\"\n", "QC\n", "\"  H2X 1Y4\"\n", "514\n", "\"a, b\"\n"})},
      {"FullWidthCommaIsTextNotASeparator", "resume$.ref",
       Utf8({"Ann", kWideComma, " Lee\n", "1 Way\n", "Town\n", "ST\n", "B\n", "2 Way\n", "City\n",
             "S", kE, "\n"})},
      {"TextAfterAClosingQuoteBeginsTheNextField", "resume$.edu",
       Utf8({"\"School\"Town, ST, \"Degree\" , 19", kE, "0\n", "Two,Town,ST,Diploma,\"\"\n"})},
      {"UnixBlankLinesAreEmptyFieldsAndTrailingOnesNone", "resume$.wk1",
       Utf8({"Bor", kE, "al\n", "2019\n", "\n", "Montr", kE, "al\n", "QC\n", "Lead\n", "\n",
             "one\n", "two\n", "three\n", "\n", "\n"})},
      {"OverlongUtf8FieldIsCutAsTheViewerCutsIt", "resume$.wk2",
       Utf8({"\"", std::string(300, 'x'), kE, "\"\n", "a\n", "b\n", "c\n", "d\n", "e\n", "f\n",
             "g\n", "h\n", "i\n"})},
      {"CodePage437WithDosLineEndsAndTabs", "resume$.wk3",
       "Caf\x82\r\n1990\r\n1991\r\n\tTown\r\nST\r\n\"Cook, chef\"\r\nsaid \"yes\"\r\n\r\n\r\n"
       "last\r\n\x1a junk after the mark"},
      {"SettingsOnOneLine", "resume$.cfg", "7,1,14,1,0,0,0,0\n"},
      {"WholeResumeInUtf8WithQuotesCommasAndLongLines", "asc$.dat",
       Utf8({kOpen, "Zo", kE, "\", N", "\n", "\n", "  a, \"b\", c", kClose, "\n",
             std::string(300, 'y'), "\n"})},
      {"WholeResumeOfMoreLinesThanTheBrowserHolds", "asc$.dat", NumberedLines(70)},
  };
}

INSTANTIATE_TEST_SUITE_P(Files, SiteResumeTest, ::testing::ValuesIn(SiteCases()),
                         [](const ::testing::TestParamInfo<SiteCase>& param) {
                           return std::string(param.param.name);
                         });

// Fields the viewer reads and never shows: the settings past the eighth, a section's earlier
// passes, and the fields of the second to fourth work files past the passes the first one holds.
TEST(SiteResume, OnlyTheFieldsTheViewerKeepsGoIntoTheSite) {
  struct Case {
    std::string_view file;
    std::string contents;
    std::vector<std::string> published;
  };
  const std::vector<Case> cases = {
      {"resume$.cfg",
       "7,1,14,1,0,0,0,0,private,notes\n",
       {"7", "1", "14", "1", "0", "0", "0", "0"}},
      {"resume$.cfg", "7,1,14\n", {"7", "1", "14"}},
      {"resume$.per", "Old,A,B,C,D,E,F\nNew,a,b,c,d,e,f\n", {"New", "a", "b", "c", "d", "e", "f"}},
      {"RESUME$.OBJ", "draft 1,2,3,4\nfinal,2,3,4\n", {"final", "2", "3", "4"}},
      {"resume$.wk2",
       "A,1,2,C,S,P,a,b,c,d\nB,1,2,C,S,P,a,b,c,d\nC,hidden,,,,,,,,\n",
       {"B", "1", "2", "C", "S", "P", "a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    testing_support::VirtualFileSystem original;
    CreateSample(original);
    // Two passes in the first work file: the others are read twice.
    original.Create("resume$.wk1", "E1,1,2,C,S,P,a,b,c,d\nE2,1,2,C,S,P,a,b,c,d\n");
    original.Create(c.file, c.contents);
    const SiteResume site = ReadSiteResume(original);
    testing_support::VirtualFileSystem published;
    published.Create(std::string(c.file), FileNamed(site, c.file).contents);
    EXPECT_EQ(AsTheViewerReads(published, c.file), c.published) << c.contents;
  }
}

TEST(SiteResume, AFieldThatCannotKeepItsQuotesIsNamedAndShowsSingleQuotes) {
  testing_support::VirtualFileSystem original;
  CreateSample(original);
  original.Create("RESUME$.OBJ",
                  Utf8({"ok ", kOpen, "fine", kClose, "\n", kOpen, "Starts", kClose, " so\n",
                        "\"quoted, ", kOpen, "so", kClose, "\"\n", "four\n"}));
  const SiteResume site = ReadSiteResume(original);
  testing_support::VirtualFileSystem published;
  published.Create("RESUME$.OBJ", FileNamed(site, "RESUME$.OBJ").contents);
  EXPECT_EQ(AsTheViewerReads(published, "RESUME$.OBJ"),
            (std::vector<std::string>{"ok \"fine\"", "'Starts' so", "quoted, 'so'", "four"}));
  ASSERT_EQ(site.changes.size(), 2U);
  EXPECT_EQ(site.changes[0].file, "RESUME$.OBJ");
  EXPECT_EQ(site.changes[0].line, 2);
  EXPECT_EQ(site.changes[0].column, 1);
  EXPECT_EQ(site.changes[1].line, 3);
  EXPECT_EQ(site.changes[0].kind, check::Severity::kWarning);
}

TEST(SiteResume, TitleIsTheShownNameLineAndTextTheWholeResumeInUnicode) {
  testing_support::VirtualFileSystem original;
  CreateSample(original);
  // Two passes of personal data: the viewer shows the second.
  original.Create("resume$.per",
                  Utf8({"First\nA\nB\nC\nD\nE\nF\n", "Zo", kE, " <N>\nA\nB\nC\nD\nE\nF\n"}));
  original.Remove("asc$.dat");
  original.Create("ASC$.DAT", "Caf\x82 \x01\r\n\r\nend\r\n");
  const SiteResume site = ReadSiteResume(original);
  EXPECT_EQ(site.title, Utf8({"Zo", kE, " <N>"}));
  EXPECT_EQ(site.text, "Caf\xC3\xA9 \xE2\x98\xBA\n\nend\n");  // byte 1 as the PC's smiling face

  original.Create("resume$.per", "  Spaced Name  \nA\nB\nC\nD\nE\nF\n");
  EXPECT_EQ(ReadSiteResume(original).title, "Spaced Name");
  original.Create("resume$.per", "   \nA\nB\nC\nD\nE\nF\n");
  EXPECT_EQ(ReadSiteResume(original).title, "Resume");
  // A line end inside a quoted name is one line of text in the title, not the window's glyphs.
  original.Create("resume$.per", "\"Ann\r\n\r\nLee \r\"\nA\nB\nC\nD\nE\nF\n");
  EXPECT_EQ(ReadSiteResume(original).title, "Ann Lee");
}

}  // namespace
}  // namespace publish
