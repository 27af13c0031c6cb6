// Putting a site in place: nothing that appears at the site meanwhile is lost, a replaced site
// keeps its directory's mode and group, and the leftovers of a stopped publish beside the site
// (and only those) are removed.
#include "publish/site_writer.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/failures.h"
#include "support/scratch_directory.h"

namespace publish {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;
using testing_support::ScratchDirectory;
using testing_support::WriteFile;

const std::vector<SiteEntry> kFiles = {{"index.html", "<p>page</p>"}, {"asc$.dat", "text\r\n"}};
const nlohmann::json kManifest = {{"files", {"asc$.dat"}}};

std::vector<std::string> NothingWrong(const fs::path& /*staged*/) {
  return {};
}

std::vector<std::string> Names(const fs::path& directory) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct stat StatOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

// The rename that puts a new site in place must not replace what appeared at the site while the
// site was written: here an empty directory, which a plain rename would take the place of.
TEST(SiteWriter, ASiteThatAppearsWhileItIsWrittenIsLeftAsItIs) {
  const ScratchDirectory scratch;
  const fs::path site = scratch.Path() / "site";
  const auto appear = [&](const fs::path& /*staged*/) {
    fs::create_directory(site);
    return std::vector<std::string>{};
  };
  try {
    WriteSite(site, kFiles, kManifest, ExistingSite::kRefuse, appear);
    FAIL() << "the new site took the place of one that appeared meanwhile";
  } catch (const host::WriteFailure& failure) {
    EXPECT_EQ(std::string(failure.what()), "cannot write " + site.string() + ": File exists");
  }
  EXPECT_TRUE(fs::is_empty(site));
  EXPECT_EQ(Names(scratch.Path()), std::vector<std::string>{"site"});
}

TEST(SiteWriter, AReplacedSiteKeepsItsDirectorysModeAndGroupAndTheFilesTheirsFromTheUmask) {
  const ScratchDirectory scratch;
  const fs::path site = scratch.Path() / "site";
  WriteSite(site, kFiles, kManifest, ExistingSite::kRefuse, NothingWrong);
  // A group other than the process's own that it may give a directory: any, as root; else one
  // of its supplementary groups.
  std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
  groups.resize(
      static_cast<size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
  gid_t other = getegid();
  if (geteuid() == 0) other = getegid() + 4242;
  for (const gid_t group : groups)
    if (other == getegid()) other = group;
  if (other == getegid()) GTEST_SKIP() << "no group to give the site but the process's own";
  ASSERT_EQ(chown(site.c_str(), static_cast<uid_t>(-1), other), 0);
  ASSERT_EQ(chmod(site.c_str(), 02750), 0);

  const mode_t umask_before = umask(022);
  WriteSite(site, kFiles, kManifest, ExistingSite::kReplace, NothingWrong);
  umask(umask_before);
  const struct stat directory = StatOf(site);
  EXPECT_EQ(directory.st_mode & 07777, 02750u);
  EXPECT_EQ(directory.st_gid, other);
  const struct stat file = StatOf(site / "index.html");
  EXPECT_EQ(file.st_mode & 07777, 0644u);
  EXPECT_EQ(file.st_gid, other) << "the files take the group the directory gives";
  EXPECT_EQ(ReadFile(site / "index.html"), "<p>page</p>");
}

// The new site is written while its owner may write it, and only then takes the old one's mode.
TEST(SiteWriter, AReplacedSiteClosedToWritingIsClosedAgain) {
  const ScratchDirectory scratch;
  const fs::path site = scratch.Path() / "site";
  WriteSite(site, kFiles, kManifest, ExistingSite::kRefuse, NothingWrong);
  ASSERT_EQ(chmod(site.c_str(), 0555), 0);
  WriteSite(site, kFiles, kManifest, ExistingSite::kReplace, NothingWrong);
  EXPECT_EQ(StatOf(site).st_mode & 07777, 0555u);
  EXPECT_EQ(ReadFile(site / "index.html"), "<p>page</p>");
  chmod(site.c_str(), 0755);
}

TEST(SiteWriter, LeftoversOfAStoppedPublishBesideTheSiteAreRemovedAndOnlyThose) {
  const ScratchDirectory scratch;
  const fs::path& parent = scratch.Path();
  // Stopped while writing: its record no longer locked by anyone.
  fs::create_directories(parent / ".career-publish-Ab12Cd" / "site");
  WriteFile(parent / ".career-publish-Ab12Cd" / "publishing", "");
  WriteFile(parent / ".career-publish-Ab12Cd" / "site" / "index.html", "old");
  // Stopped as it was made.
  fs::create_directory(parent / ".career-publish-Ef34Gh");
  // Running: its record locked.
  fs::create_directory(parent / ".career-publish-Ij56Kl");
  WriteFile(parent / ".career-publish-Ij56Kl" / "publishing", "");
  const int running = open((parent / ".career-publish-Ij56Kl" / "publishing").c_str(), O_RDONLY);
  ASSERT_EQ(flock(running, LOCK_EX), 0);
  // Not this tool's: no record in it, or a name it does not make, or no directory.
  fs::create_directory(parent / ".career-publish-Mn78Op");
  WriteFile(parent / ".career-publish-Mn78Op" / "mine", "mine");
  fs::create_directory(parent / ".career-publish-longer-name");
  WriteFile(parent / ".career-publish-longer-name" / "publishing", "");
  WriteFile(parent / ".career-publish-Qr90St", "a file");

  const std::vector<std::string> notes =
      WriteSite(parent / "site", kFiles, kManifest, ExistingSite::kRefuse, NothingWrong);
  close(running);
  EXPECT_EQ(notes,
            (std::vector<std::string>{"removed " + (parent / ".career-publish-Ab12Cd").string() +
                                          ", left by a publish that was stopped",
                                      "removed " + (parent / ".career-publish-Ef34Gh").string() +
                                          ", left empty by a publish that was stopped"}));
  EXPECT_EQ(Names(parent), (std::vector<std::string>{
                               ".career-publish-Ij56Kl", ".career-publish-Mn78Op",
                               ".career-publish-Qr90St", ".career-publish-longer-name", "site"}));
}

// Stopped as the first above, but another user's: theirs to clean up, even for root.
TEST(SiteWriter, ALeftoverOfAnotherUserIsLeftForThem) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a directory to another user";
  const ScratchDirectory scratch;
  const fs::path theirs = scratch.Path() / ".career-publish-Uv12Wx";
  fs::create_directory(theirs);
  WriteFile(theirs / "publishing", "");
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(chown(theirs.c_str(), kNobody, kNobody), 0);
  const std::vector<std::string> notes =
      WriteSite(scratch.Path() / "site", kFiles, kManifest, ExistingSite::kRefuse, NothingWrong);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(Names(scratch.Path()), (std::vector<std::string>{".career-publish-Uv12Wx", "site"}));
}

TEST(SiteWriter, ASiteThatFailsItsCheckIsNotPutInPlaceAndLeavesNothing) {
  const ScratchDirectory scratch;
  const auto broken = [](const fs::path& /*staged*/) {
    return std::vector<std::string>{"asc$.dat: error: broken"};
  };
  try {
    WriteSite(scratch.Path() / "site", kFiles, kManifest, ExistingSite::kRefuse, broken);
    FAIL() << "a site that failed its check was put in place";
  } catch (const host::WriteFailure& failure) {
    EXPECT_EQ(failure.Lines().back(), "asc$.dat: error: broken");
  }
  EXPECT_TRUE(fs::is_empty(scratch.Path()));
}

}  // namespace
}  // namespace publish
