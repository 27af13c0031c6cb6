/*
 * Writes real files in a scratch directory and reads back their permission bits and contents. One
 * test covers new files under a fixed umask, the other a name that is already taken, where both
 * the error text and the old contents matter.
 */
#include "host/written_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <system_error>

#include "support/scratch_directory.h"

namespace host {
namespace {

using testing_support::ReadFile;
using testing_support::ScratchDirectory;
using testing_support::WriteFile;

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(WrittenFilesTest, ANewFileTakesTheModeGivenWhateverTheUmask) {
  const ScratchDirectory scratch;
  // The umask belongs to the whole process, so it is put back before the checks. With 022, the
  // default 0666 becomes 0644.
  const mode_t before = umask(022);
  WriteNewFile(scratch.Path() / "kept", "bytes", 0664);
  WriteNewFile(scratch.Path() / "private", "bytes", 0600);
  WriteNewFile(scratch.Path() / "plain", "bytes");
  umask(before);
  EXPECT_EQ(ModeOf(scratch.Path() / "kept"), 0664u);
  EXPECT_EQ(ModeOf(scratch.Path() / "private"), 0600u);
  EXPECT_EQ(ModeOf(scratch.Path() / "plain"), 0644u);
  EXPECT_EQ(ReadFile(scratch.Path() / "kept"), "bytes");
}

TEST(WrittenFilesTest, AFileThatIsThereAlreadyIsLeftAsItIs) {
  const ScratchDirectory scratch;
  const auto path = scratch.Path() / "there";
  WriteFile(path, "old");
  try {
    WriteNewFile(path, "new", 0600);
    FAIL() << "an existing file was written over";
  } catch (const std::system_error& failure) {
    EXPECT_EQ(std::string(failure.what()), "cannot write " + path.string() + ": File exists");
  }
  // Shows that the refusal came before the old contents could be truncated.
  EXPECT_EQ(ReadFile(path), "old");
}

}  // namespace
}  // namespace host
