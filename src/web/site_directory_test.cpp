/*
 * Fills a scripted page with files, fetches them into a SiteDirectory and checks its listing, the
 * contents read back and the error for names it does not hold.
 */
#include "web/site_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/run_time_error.h"
#include "support/scripted_page.h"

namespace web {
namespace {

std::string Contents(pc::ByteSource& source) {
  std::string contents;
  // Small on purpose: the 16 bytes of the text file need at least six reads, so a source that
  // loses its place between reads shows up.
  uint8_t chunk[3];
  while (const size_t read = source.Read(chunk, sizeof chunk)) contents.append(chunk, chunk + read);
  return contents;
}

TEST(SiteDirectory, HoldsTheFetchedFilesUnderTheSitesExactNames) {
  testing_support::ScriptedPage page;
  page.AddFile("resume$.per", "first");
  // The explicit length keeps the zero byte, where a plain literal would end after "text".
  page.AddFile("asc$.dat", std::string("text\0with a zero", 16));
  page.AddFile("RESUME$.OBJ", "objective");
  page.AddFile("resume$.per", "fetched again");
  SiteDirectory directory = SiteDirectory::Fetched(page);

  // Byte order puts capitals before small letters, and the name added twice is listed once.
  EXPECT_EQ(directory.ListNames(),
            (std::vector<std::string>{"RESUME$.OBJ", "asc$.dat", "resume$.per"}));
  int16_t error = 0;
  const auto text = directory.Open("asc$.dat", error);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Contents(*text), std::string("text\0with a zero", 16));
  const auto per = directory.Open("resume$.per", error);
  ASSERT_NE(per, nullptr);
  EXPECT_EQ(Contents(*per), "fetched again");
  EXPECT_EQ(error, 0);
}

TEST(SiteDirectory, NameInAnotherCaseOrMissingIsFileNotFound) {
  testing_support::ScriptedPage page;
  page.AddFile("resume$.cfg", "config");
  SiteDirectory directory = SiteDirectory::Fetched(page);
  // A name in the wrong case, one never added and an empty one.
  for (const char* name : {"RESUME$.CFG", "resume$.edu", ""}) {
    int16_t error = 0;
    EXPECT_EQ(directory.Open(name, error), nullptr) << name;
    EXPECT_EQ(error, pc::kFileNotFound) << name;
  }
}

}  // namespace
}  // namespace web
