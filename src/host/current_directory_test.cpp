/*
 * Runs the directory classes against real files in a scratch directory, mostly through
 * pc::DosFiles, so that the whole error text is checked as well. Sparse files serve as big ones,
 * and /proc files and a lowered descriptor limit bring on failures that ordinary files do not
 * give. The current directory and the limit belong to the whole process, so they are put back
 * afterwards.
 */
#include "host/current_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pc/dos_files.h"
#include "pc/run_time_error.h"
#include "support/test_safe_points.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr bool kUnderSanitizer = CAREER_UNDER_SANITIZER;

// Runs each test in a scratch directory of its own, as the program runs in the resume's.
class CurrentDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "career-directory-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so `pattern` is the path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(directory_);
  }
  void TearDown() override {
    // Left before it is removed, so the process does not stay in a directory that is gone.
    fs::current_path(previous_);
    fs::remove_all(directory_);
  }

  static void MakeFile(const std::string& name, off_t size) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);  // sparse: no disk needed
    ::close(fd);
  }

  // The error reading the whole of `dos_name` ends with, or 0.
  std::string ReadError(std::string_view dos_name) {
    try {
      pc::DataFile& file = files_.Open(dos_name);
      while (file.Next() != pc::kEndOfData) {
      }
    } catch (const pc::RunTimeError& error) {
      return error.what();
    }
    return {};
  }

  fs::path directory_;
  fs::path previous_;
  // Declaration order matters: `current_` keeps a reference to `signals_`, and `files_` is built
  // on `current_`.
  testing_support::TestSafePoints signals_;
  CurrentDirectory current_{signals_};
  pc::DosFiles files_{current_};
};

TEST_F(CurrentDirectoryTest, FilesOf16MiBOrMoreAreError7NamingTheFile) {
  MakeFile("resume$.per", 16 * 1024 * 1024);
  // 20 GiB is a multiple of 4 GiB, so a size cut to 32 bits would be 0 and pass. off_t keeps the
  // product from overflowing int.
  MakeFile("resume$.cfg", off_t{20} * 1024 * 1024 * 1024);
  MakeFile("resume$.edu", 16 * 1024 * 1024 - 1);
  EXPECT_EQ(ReadError("RESUME$.PER"), "Error 7: out of memory in resume$.per");
  EXPECT_EQ(ReadError("resume$.cfg"), "Error 7: out of memory in resume$.cfg");
  EXPECT_EQ(ReadError("resume$.edu"), "");
}

TEST_F(CurrentDirectoryTest, AFileLongerThanItsSizeSaidIsError7) {
  if (!fs::exists("/proc/self/pagemap")) GTEST_SKIP() << "needs /proc";
  // pagemap is a regular file whose size is given as 0 though it has data, so the first bytes read
  // already exceed it.
  fs::create_symlink("/proc/self/pagemap", "resume$.cfg");
  EXPECT_EQ(ReadError("resume$.cfg"), "Error 7: out of memory in resume$.cfg");
}

TEST_F(CurrentDirectoryTest, AReadErrorIsError75NamingTheFile) {
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "needs /proc";
  // Reading the first page of the process's own memory, which is never mapped, fails with EIO.
  fs::create_symlink("/proc/self/mem", "resume$.ref");
  EXPECT_EQ(ReadError("resume$.ref"), "Error 75: path/file access error in resume$.ref");
}

TEST_F(CurrentDirectoryTest, ADirectoryThatCannotBeListedIsError75NamingIt) {
  if (kUnderSanitizer) GTEST_SKIP() << "the sanitizers' own checks need descriptors too";
  std::ofstream("resume$.cfg") << "1\r\n";
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  // No descriptor left to open the directory with.
  const int lowest_free = ::dup(0);
  ::close(lowest_free);
  rlimit none_left = before;
  // The limit is one above the highest number allowed: with 3 the lowest free, a limit of 3 leaves
  // 0 to 2, all in use.
  none_left.rlim_cur = static_cast<rlim_t>(lowest_free);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none_left), 0);
  const std::string error = ReadError("resume$.cfg");
  ::setrlimit(RLIMIT_NOFILE, &before);
  EXPECT_EQ(error, "Error 75: path/file access error in " + fs::current_path().string());
}

TEST_F(CurrentDirectoryTest, ReadingPassesASafePointEvery64KiB) {
  std::ofstream("asc$.dat") << std::string(1024 * 1024, 'x');
  EXPECT_EQ(ReadError("asc$.dat"), "");
  // 1 MiB is 16 stretches of 64 KiB. The count is tested before a read, so none is due before the
  // first, which leaves 15 for certain.
  EXPECT_GE(signals_.Reached(), 1024 / 64 - 1);
}

TEST_F(CurrentDirectoryTest, OnlyRegularFilesAreOpened) {
  // Nothing writes to this fifo, so an opening that blocked would hang the test.
  ASSERT_EQ(::mkfifo("resume$.per", 0644), 0);
  fs::create_directory("resume$.ref");
  EXPECT_EQ(ReadError("resume$.per"), "Error 75: path/file access error in resume$.per");
  EXPECT_EQ(ReadError("resume$.ref"), "Error 75: path/file access error in resume$.ref");
  EXPECT_EQ(ReadError("resume$.edu"), "Error 53: file not found in resume$.edu");
}

TEST_F(CurrentDirectoryTest, ANamedDirectoryThatRefusesLinkedFilesOpensOnlyPlainOnes) {
  std::ofstream("plain") << "x";
  // The link's target has one name, so only the link itself can be what refuses it.
  std::ofstream("alone") << "x";
  fs::create_symlink("alone", "link");
  std::ofstream("target") << "x";
  // Both names now count two links, so "second-name" is refused though it is no symbolic link.
  fs::create_hard_link("target", "second-name");
  const std::string here = fs::current_path().string();
  for (const LinkedFiles linked : {LinkedFiles::kOpened, LinkedFiles::kRefused}) {
    NamedDirectory directory(here, linked);
    for (const std::string_view name : {"plain", "link", "second-name"}) {
      int16_t error = 0;
      const bool opened = directory.Open(name, error) != nullptr;
      const bool expected = linked == LinkedFiles::kOpened || name == "plain";
      EXPECT_EQ(opened, expected) << name;
      if (!opened) {
        EXPECT_EQ(error, pc::kPathFileAccessError) << name;
      }
    }
  }
}

}  // namespace
}  // namespace host
