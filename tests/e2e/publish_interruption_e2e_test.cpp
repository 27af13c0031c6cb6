// The built career-publish replacing a site, stopped by SIGKILL at every call that changes the
// file system, on a file system that can swap two directories and on one that cannot (a shim
// takes the rename flags away): a reader always finds a whole site, and the next publish
// removes what the stopped one left and puts the new site in place. With the data that cannot
// reach the disk, or renames that fail, nothing of the old site is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/career_fixtures.h"
#include "support/fake_web_directory.h"
#include "support/scratch_directory.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

Files FilesIn(const fs::path& directory) {
  Files files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? testing_support::ReadFile(entry.path()) : "<other>";
  return files;
}

std::vector<std::string> Leftovers(const fs::path& parent) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(parent))
    if (entry.path().filename().string().starts_with(".career-publish-"))
      names.push_back(entry.path().filename().string());
  return names;
}

void Restore(const fs::path& site, const Files& files) {
  fs::remove_all(site);
  fs::create_directory(site);
  for (const auto& [name, bytes] : files) testing_support::WriteFile(site / name, bytes);
}

// Every file the page names, and every file its manifest lists, is there; every file holds the
// bytes of the old site's or the new one's (the manifest may record both while the files are
// moved one by one).
void ExpectWhole(const fs::path& site, const Files& old_site, const Files& new_site,
                 bool exchange) {
  ASSERT_TRUE(fs::is_directory(site)) << "no site";
  const Files files = FilesIn(site);
  if (exchange) {
    EXPECT_TRUE(files == old_site || files == new_site) << "a site neither old nor new";
    return;
  }
  for (const auto& [name, bytes] : files) {
    if (name == "resume.json") continue;
    const bool old_bytes = old_site.contains(name) && old_site.at(name) == bytes;
    const bool new_bytes = new_site.contains(name) && new_site.at(name) == bytes;
    EXPECT_TRUE(old_bytes || new_bytes) << name << " is neither the old nor the new one";
  }
  ASSERT_TRUE(files.contains("index.html"));
  const std::string page = files.at("index.html");
  for (const std::string_view attribute : {"src=\"", "data-wasm=\""}) {
    const size_t start = page.find(attribute);
    ASSERT_NE(start, std::string::npos) << page;
    const size_t value = start + attribute.size();
    const std::string name = page.substr(value, page.find('"', value) - value);
    EXPECT_TRUE(files.contains(name)) << "the page names " << name << ", which is not there";
  }
  ASSERT_TRUE(files.contains("resume.json"));
  const nlohmann::json manifest = nlohmann::json::parse(files.at("resume.json"), nullptr, false);
  ASSERT_TRUE(manifest.is_object() && manifest.contains("files")) << files.at("resume.json");
  for (const nlohmann::json& name : manifest["files"])
    EXPECT_TRUE(files.contains(name.get<std::string>())) << name;
}

// One line of the shim's trace: "fsync PATH" or "rename FROM TO".
struct Traced {
  std::string call;
  fs::path path;  // what was synced, or what was renamed
  fs::path to;
};

std::vector<Traced> ReadTrace(const fs::path& file) {
  std::vector<Traced> trace;
  std::istringstream lines(testing_support::ReadFile(file));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    Traced traced;
    std::string path;
    std::string to;
    words >> traced.call >> path >> to;
    traced.path = fs::path(path).lexically_normal();
    traced.to = fs::path(to).lexically_normal();
    trace.push_back(traced);
  }
  return trace;
}

// Each file of the site had its data on the disk before the rename that put it, or the site
// holding it, in place; and the directory that rename changed was synced after it.
void ExpectOnTheDiskBeforeNamed(const std::vector<Traced>& trace, const fs::path& site) {
  for (const fs::directory_entry& entry : fs::directory_iterator(site)) {
    const fs::path name = entry.path().filename();
    size_t placed = trace.size();
    for (size_t i = 0; i < trace.size(); ++i)
      if (trace[i].call == "rename" && (trace[i].to == site || trace[i].to == site / name))
        placed = i;
    ASSERT_LT(placed, trace.size()) << name << " was never put in place";
    const bool synced = std::any_of(
        trace.begin(), trace.begin() + static_cast<long>(placed),
        [&](const Traced& t) { return t.call == "fsync" && t.path.filename() == name; });
    EXPECT_TRUE(synced) << name << " was named before its data reached the disk";
    // A name lives in the directory that holds it: that one is synced after the rename.
    const fs::path holder = trace[placed].to.parent_path();
    const bool name_synced =
        std::any_of(trace.begin() + static_cast<long>(placed), trace.end(),
                    [&](const Traced& t) { return t.call == "fsync" && t.path == holder; });
    EXPECT_TRUE(name_synced) << name << "'s name in " << holder << " never reached the disk";
  }
}

class PublishInterruption : public ::testing::Test {
 protected:
  PublishInterruption() {
    fs::create_directory(Path("cv"));
    CopySampleResume(Path("cv"));
    WriteFile(Path("cv"), "resume$.per", "New Name\r\nS\r\nC\r\nST\r\nP\r\nH\r\nW\r\n");
    testing_support::MakeFakeWebDirectory(Path("web"));
    fs::create_directory(Path("old-cv"));
    CopySampleResume(Path("old-cv"));
    testing_support::MakeFakeWebDirectory(Path("old-web"));
    testing_support::WriteFile(Path("old-web") / "career-reader.js", "the old program\n");
    EXPECT_EQ(Run({}, {"old-cv", "-o", "site", "--web-dir=old-web"}).status, 0);
    old_site_ = FilesIn(Path("site"));
    EXPECT_EQ(Run({}, {"cv", "-o", "expected", "--web-dir=web"}).status, 0);
    new_site_ = FilesIn(Path("expected"));
    fs::remove_all(Path("expected"));
  }

  fs::path Path(std::string_view name) const { return scratch_.Path() / name; }

  // career-publish with the shim's settings (none: without the shim).
  Completed Run(const std::vector<std::string>& settings,
                const std::vector<std::string>& arguments) const {
    std::vector<std::string> command;
    if (!settings.empty()) {
      command = {"LD_PRELOAD=" CAREER_SYSTEM_CALL_SHIM, "ASAN_OPTIONS=verify_asan_link_order=0"};
      command.insert(command.end(), settings.begin(), settings.end());
    }
    command.emplace_back(CAREER_PUBLISH_BINARY);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunToCompletion("/usr/bin/env", command, scratch_.Path());
  }

  Completed Replace(const std::vector<std::string>& settings) const {
    return Run(settings, {"--force", "cv", "-o", "site", "--web-dir=web"});
  }

  // Stopped at every other call in turn from `first`, then published again without the shim;
  // the odd calls and the even ones are two tests, so each ends well within a test's time.
  void SweepKills(const std::vector<std::string>& settings, bool exchange, int first) {
    int stops = 0;
    for (int call = first;; call += 2) {
      SCOPED_TRACE("stopped before call " + std::to_string(call));
      Restore(Path("site"), old_site_);
      std::vector<std::string> stopping = settings;
      stopping.push_back("CAREER_TEST_KILL_AT=" + std::to_string(call));
      const Completed stopped = Replace(stopping);
      if (stopped.status == 0) break;
      ASSERT_EQ(stopped.status, -1) << stopped.err;
      ++stops;
      ExpectWhole(Path("site"), old_site_, new_site_, exchange);
      const bool left = !Leftovers(scratch_.Path()).empty();
      const Completed again = Replace({});
      ASSERT_EQ(again.status, 0) << again.err;
      EXPECT_EQ(FilesIn(Path("site")), new_site_);
      EXPECT_TRUE(Leftovers(scratch_.Path()).empty());
      if (left) {
        EXPECT_NE(again.err.find("career-publish: removed ./.career-publish-"), std::string::npos);
        EXPECT_NE(again.err.find("by a publish that was stopped"), std::string::npos);
      }
      if (HasFailure()) return;
    }
    EXPECT_GT(stops, 10);
    EXPECT_EQ(FilesIn(Path("site")), new_site_);
    EXPECT_TRUE(Leftovers(scratch_.Path()).empty());
  }

  testing_support::ScratchDirectory scratch_;
  Files old_site_;
  Files new_site_;
};

struct Sweep {
  std::string_view name;
  std::vector<std::string> settings;
  bool exchange;    // the file system can swap two directories: the site is old or new
  bool unrecorded;  // the old site was written before sites recorded their files
  int first;        // of the calls stopped at, every other one
};

void PrintTo(const Sweep& sweep, std::ostream* out) {
  *out << sweep.name;
}

class PublishKillSweep : public PublishInterruption, public ::testing::WithParamInterface<Sweep> {};

// A site written before sites recorded their files is known by its names: stopped part way
// through its replacement, it is still this tool's to finish.
TEST_P(PublishKillSweep, TheSiteIsAlwaysWholeAndTheNextPublishFinishesTheJob) {
  const Sweep& sweep = GetParam();
  if (sweep.unrecorded) {
    const nlohmann::json manifest = nlohmann::json::parse(old_site_.at("resume.json"));
    old_site_["resume.json"] = nlohmann::json{{"files", manifest["files"]}}.dump() + "\n";
  }
  SweepKills(sweep.settings, sweep.exchange, sweep.first);
}

const std::vector<std::string> kWithTheSwap = {"CAREER_TEST_SKIP_SYNC=1"};
const std::vector<std::string> kWithoutTheSwap = {"CAREER_TEST_SKIP_SYNC=1",
                                                  "CAREER_TEST_NO_RENAME_FLAGS=1"};

INSTANTIATE_TEST_SUITE_P(
    Calls, PublishKillSweep,
    ::testing::Values(
        Sweep{"OddWithTheSwap", kWithTheSwap, true, false, 1},
        Sweep{"EvenWithTheSwap", kWithTheSwap, true, false, 2},
        Sweep{"OddWithoutTheSwap", kWithoutTheSwap, false, false, 1},
        Sweep{"EvenWithoutTheSwap", kWithoutTheSwap, false, false, 2},
        Sweep{"OddWithoutTheSwapOverASiteWithoutARecord", kWithoutTheSwap, false, true, 1},
        Sweep{"EvenWithoutTheSwapOverASiteWithoutARecord", kWithoutTheSwap, false, true, 2}),
    [](const ::testing::TestParamInfo<Sweep>& param) { return std::string(param.param.name); });

TEST_F(PublishInterruption, DataThatCannotReachTheDiskIsAnErrorAndNothingIsReplaced) {
  const Completed run = Replace({"CAREER_TEST_FAIL_FSYNC=1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(": Input/output error"), std::string::npos) << run.err;
  EXPECT_EQ(FilesIn(Path("site")), old_site_);
  EXPECT_TRUE(Leftovers(scratch_.Path()).empty());
}

// Without the swap each file is renamed into the old site's directory, the first of them the
// manifest; whichever rename fails, every file moved before it is put back.
TEST_F(PublishInterruption, ARenameThatFailsWithoutTheSwapPutsTheOldSiteBack) {
  for (int failing = 1; failing <= static_cast<int>(new_site_.size()); ++failing) {
    SCOPED_TRACE("rename " + std::to_string(failing) + " fails");
    Restore(Path("site"), old_site_);
    const Completed run = Replace(
        {"CAREER_TEST_NO_RENAME_FLAGS=1", "CAREER_TEST_FAIL_RENAME=" + std::to_string(failing)});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("in place: Input/output error"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the old site is as it was"), std::string::npos) << run.err;
    EXPECT_EQ(FilesIn(Path("site")), old_site_);
    EXPECT_TRUE(Leftovers(scratch_.Path()).empty());
  }
}

TEST_F(PublishInterruption, ARestoreThatFailsKeepsTheOldFilesAndSaysWhere) {
  const Completed run = Replace(
      {"CAREER_TEST_NO_RENAME_FLAGS=1", "CAREER_TEST_FAIL_RENAME=4", "CAREER_TEST_FAIL_RENAMES=0"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("cannot put back the old "), std::string::npos) << run.err;
  ExpectWhole(Path("site"), old_site_, new_site_, false);
  const std::vector<std::string> kept = Leftovers(scratch_.Path());
  ASSERT_EQ(kept.size(), 1U);
  EXPECT_NE(run.err.find("kept in ./" + kept.front() + "/old"), std::string::npos) << run.err;
  // Every old file that is not in the site any more is in the kept directory.
  const Files site = FilesIn(Path("site"));
  const Files saved = FilesIn(Path(kept.front()) / "old");
  for (const auto& [name, bytes] : old_site_) {
    const bool in_site = site.contains(name) && site.at(name) == bytes;
    const bool in_saved = saved.contains(name) && saved.at(name) == bytes;
    EXPECT_TRUE(in_site || in_saved) << name << " of the old site is lost";
  }
  // Not a stopped publish's: the next publish leaves it for the user.
  ASSERT_EQ(Replace({}).status, 0);
  EXPECT_EQ(Leftovers(scratch_.Path()), kept);
}

TEST_F(PublishInterruption, EveryFileReachesTheDiskBeforeItIsNamedAndItsNameAfter) {
  const fs::path here = fs::canonical(scratch_.Path());
  struct Case {
    const char* what;
    bool force;
    bool swap;
  };
  for (const Case& one : {Case{"a new site", false, true}, Case{"replacing the site", true, true},
                          Case{"replacing the site file by file", true, false}}) {
    SCOPED_TRACE(one.what);
    fs::remove(Path("trace"));
    std::vector<std::string> arguments = {"cv", "-o", one.force ? "site" : "new-site",
                                          "--web-dir=web"};
    if (one.force) arguments.emplace_back("--force");
    std::vector<std::string> settings = {"CAREER_TEST_TRACE=" + Path("trace").string()};
    if (!one.swap) settings.emplace_back("CAREER_TEST_NO_RENAME_FLAGS=1");
    const Completed run = Run(settings, arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectOnTheDiskBeforeNamed(ReadTrace(Path("trace")), here / (one.force ? "site" : "new-site"));
  }
}

// Where the file system cannot rename without replacing, the check that nothing is at SITE and
// the rename are two steps: a directory that appears between them is still never replaced.
TEST_F(PublishInterruption, ADirectoryThatAppearsAtTheSiteMeanwhileIsLeftAsItIs) {
  for (const bool flags : {true, false}) {
    SCOPED_TRACE(flags ? "with the rename flags" : "without the rename flags");
    fs::remove_all(Path("new-site"));
    std::vector<std::string> settings = {"CAREER_TEST_APPEAR_AT=new-site"};
    if (!flags) settings.emplace_back("CAREER_TEST_NO_RENAME_FLAGS=1");
    const Completed run = Run(settings, {"cv", "-o", "new-site", "--web-dir=web"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("cannot write new-site: File exists"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_directory(Path("new-site")) && fs::is_empty(Path("new-site")));
    EXPECT_TRUE(Leftovers(scratch_.Path()).empty());
  }
}

}  // namespace
}  // namespace e2e
