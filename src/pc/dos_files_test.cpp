/*
 * Checks how names are matched, how opening fails, where lines end and how byte offsets become
 * lines and columns. Each test fills a directory from the test support and builds DosFiles over
 * it; DosFiles keeps only a reference, so the directory is declared first. The last test compares
 * PlaceOf with a simpler count at every offset.
 */
#include "pc/dos_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "pc/run_time_error.h"
#include "support/virtual_file_system.h"

namespace pc {
namespace {

// Gives the number of the error Open throws, or 0 when it succeeds, which leaves the file open in
// the table.
int OpenError(DosFiles& files, std::string_view name) {
  try {
    files.Open(name);
  } catch (const RunTimeError& error) {
    return error.Number();
  }
  return 0;
}

TEST(DosFiles, NamesMatchIgnoringCaseExactNameFirst) {
  testing_support::VirtualFileSystem directory;
  directory.Create("RESUME$.obj", "upper");
  directory.Create("resume$.OBJ", "lower");
  directory.Create("resume$.per", "x");
  DosFiles files(directory);
  EXPECT_EQ(files.FindOnDisk("resume$.per"), "resume$.per");
  EXPECT_EQ(files.FindOnDisk("RESUME$.PER"), "resume$.per");
  // Several entries equal the name ignoring case: the first in byte order wins.
  EXPECT_EQ(files.FindOnDisk("Resume$.Obj"), "RESUME$.obj");
  // An exact match is looked for before the search that ignores case, which would have stopped at
  // RESUME$.obj.
  EXPECT_EQ(files.FindOnDisk("resume$.OBJ"), "resume$.OBJ");
  EXPECT_EQ(files.FindOnDisk("resume$.ref"), "");
  EXPECT_EQ(files.Open("RESUME$.PER").Name(), "resume$.per");
}

TEST(DosFiles, MissingFileIs53AndUnreadableFileIs75) {
  testing_support::VirtualFileSystem directory;
  directory.Create("locked", "x");
  directory.MakeUnreadable("locked");
  DosFiles files(directory);
  EXPECT_EQ(OpenError(files, "absent"), kFileNotFound);
  // The name search does find the lower-case entry, so this error comes from opening it.
  EXPECT_EQ(OpenError(files, "LOCKED"), kPathFileAccessError);
  // Open throws before it attaches anything, so the slot it picked stays free.
  EXPECT_EQ(files.OpenCount(), 0);
}

TEST(DosFiles, CloseAllClosesEveryOpenFile) {
  testing_support::VirtualFileSystem directory;
  for (const char* name : {"a", "b", "c", "d"}) directory.Create(name, "x");
  DosFiles files(directory);
  for (const char* name : {"a", "b", "c", "d"}) files.Open(name);
  EXPECT_EQ(files.OpenCount(), 4);
  files.CloseAll();
  EXPECT_EQ(files.OpenCount(), 0);
}

TEST(DosFiles, ReadLineTakesDosAndUnixLineEndsAlike) {
  struct Case {
    std::string contents;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\n\nthree\n", {"one", "", "three"}},  // Unix blank lines are kept
      {"one\r\n\n\ntwo", {"one", "two"}},        // line feeds after a return are skipped
      {"one\r\n\r\nthree\r\n\x1arest", {"one", "", "three"}},  // DOS blank line; end mark
      {"", {}},
  };
  for (const Case& c : cases) {
    testing_support::VirtualFileSystem directory;
    directory.Create("asc$.dat", c.contents);
    DosFiles files(directory);
    DataFile& file = files.Open("asc$.dat");
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line, 255)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.contents);
  }
}

TEST(DosFiles, ReadLineKeepsTheFirstCharactersOfAnOverlongLine) {
  testing_support::VirtualFileSystem directory;
  // With 300 characters against a limit of 255, the last 45 are still consumed, so the next call
  // starts at the following line.
  directory.Create("asc$.dat", std::string(300, 'a') + "\r\nnext\r\n");
  DosFiles files(directory);
  DataFile& file = files.Open("asc$.dat");
  std::string line;
  ASSERT_TRUE(file.ReadLine(line, 255));
  EXPECT_EQ(line, std::string(255, 'a'));
  ASSERT_TRUE(file.ReadLine(line, 255));
  EXPECT_EQ(line, "next");
}

TEST(DosFiles, ReadLineEndsAUnixFileAtItsLastLineButKeepsDosBlankLines) {
  struct Case {
    std::string contents;
    std::vector<std::string> lines;
  };
  // In the first case the text ends at offset 7, so the data ends after the line feed at 8, and
  // those at 9 and 10 are left out. The mark in the second is cut off before the trimming. The
  // carriage returns in the third turn the trimming off.
  const Case cases[] = {
      {"one\n\ntwo\n\n\n", {"one", "", "two"}},
      {"one\n\n\n\x1a", {"one"}},
      {"one\r\n\r\n\r\n", {"one", "", ""}},
  };
  for (const Case& c : cases) {
    testing_support::VirtualFileSystem directory;
    directory.Create("asc$.dat", c.contents);
    DosFiles files(directory);
    DataFile& file = files.Open("asc$.dat");
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line, 255)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.contents);
  }
}

TEST(DosFiles, PlacesCountLinesAsAnEditorShowsThem) {
  testing_support::VirtualFileSystem directory;
  // The data is the 13 bytes before the mark, with lines starting at 0, 4, 8, 9 and 12. The line
  // feed at 8 follows another line feed, so PlaceOf counts it as ending a blank line, though
  // ReadLine skips it.
  directory.Create("dos", "ab\r\ncd\r\n\nef\rg\x1a\r\nafter");
  directory.Create("unix", "ab\n\ncd\n\n\n");
  DosFiles files(directory);
  DataFile& dos = files.Open("dos");
  EXPECT_FALSE(dos.UnixLineEnds());
  EXPECT_EQ(dos.PlaceOf(1), (TextPlace{1, 2}));
  EXPECT_EQ(dos.PlaceOf(4), (TextPlace{2, 1}));
  EXPECT_EQ(dos.PlaceOf(9), (TextPlace{4, 1}));   // "ef", after a blank line
  EXPECT_EQ(dos.PlaceOf(12), (TextPlace{5, 1}));  // "g", after a lone carriage return
  EXPECT_EQ(dos.PlaceOf(dos.Data().size()), (TextPlace{5, 2}));  // the end-of-file mark
  EXPECT_TRUE(dos.EndedByMark());
  EXPECT_EQ(dos.BytesAfterMark(), 7u);
  DataFile& unix_file = files.Open("unix");
  EXPECT_TRUE(unix_file.UnixLineEnds());
  EXPECT_EQ(unix_file.Data(), "ab\n\ncd\n");
  EXPECT_EQ(unix_file.IgnoredBlankLines(), 2);
  EXPECT_EQ(unix_file.PlaceOf(4), (TextPlace{3, 1}));
}

// Every line start, found the plain way: what the places of a file must agree with.
TextPlace PlaceByLineStarts(std::string_view data, size_t offset) {
  std::vector<size_t> starts{0};
  char previous = 0;
  for (size_t at = 0; at < data.size(); ++at) {
    if (data[at] == '\r' || (data[at] == '\n' && previous != '\r')) starts.push_back(at + 1);
    if (data[at] == '\n' && previous == '\r') starts.back() = at + 1;
    previous = data[at];
  }
  // The index of the first start beyond the offset is the line number from 1; the start at 0
  // ensures there is one before it.
  const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
  return {static_cast<int>(after - starts.begin()), static_cast<int>(offset - *(after - 1)) + 1};
}

// Places are counted on from a few points kept on the way and from the last place asked for;
// asked for in any order, they are the same.
TEST(DosFiles, PlacesInALongFileAreTheSameInAnyOrder) {
  std::mt19937 random(7);
  std::string data;
  const std::string_view pieces[] = {"a", "bc", ",", "\r", "\n", "\r\n", "\r\n\n", "\t"};
  while (data.size() < 3 * 4096 + 100) data += pieces[random() % std::size(pieces)];
  // Counting on from 4096 has to look back at byte 4095, or the line feed would count as a second
  // line end.
  data.replace(4095, 2, "\r\n");  // a line end across the first point kept
  data.replace(2 * 4096 - 1, 3, "\n\n\r");
  testing_support::VirtualFileSystem directory;
  directory.Create("long", data);
  DosFiles files(directory);
  const DataFile& file = files.Open("long");
  std::vector<size_t> offsets(data.size() + 1);
  for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = i;
  std::vector<size_t> shuffled = offsets;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  std::vector<size_t> backwards(offsets.rbegin(), offsets.rend());
  // The three orders share one DataFile, so each begins with the last place the one before it
  // left. Going forwards counts on from that place, while going backwards mostly falls back to the
  // kept points.
  for (const std::vector<size_t>* order : {&offsets, &backwards, &shuffled}) {
    for (const size_t offset : *order) {
      ASSERT_EQ(file.PlaceOf(offset), PlaceByLineStarts(data, offset)) << "offset " << offset;
    }
  }
}

}  // namespace
}  // namespace pc
