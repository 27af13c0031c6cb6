// career-publish from its command line to the site on disk: a table of resume directories and
// sites with what each run leaves behind, the site's resume files read back as the viewer reads
// the originals, and the command line itself.
#include "publish/publisher.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "host/content_hash.h"
#include "host/current_directory.h"
#include "pc/dos_files.h"
#include "pc/palette.h"
#include "pc/screen_text.h"
#include "publish/command_line.h"
#include "publish/screen_image.h"
#include "publish/web_files.h"
#include "resume/field_reader.h"
#include "resume/file_names.h"
#include "resume/resume_file.h"
#include "resume/resume_lines.h"
#include "resume/resume_parts.h"
#include "show/section_show.h"
#include "support/fake_web_directory.h"
#include "support/scratch_directory.h"

namespace publish {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;
using testing_support::ScratchDirectory;
using testing_support::WriteFile;

// Every entry under a directory with its bytes; a directory shows as "<dir>", a link as its
// target.
std::map<std::string, std::string> Tree(const fs::path& root) {
  // The map is keyed by relative path, so two snapshots compare equal whatever order the file
  // system lists entries in. Comparing the snapshots taken before and after a run shows a file
  // added, removed or changed anywhere under the root.
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = fs::relative(it->path(), root).string();
    // Asked before is_directory, which follows links: a link to a directory would otherwise show
    // as "<dir>", and a dangling one would be read as a file. The target is recorded as it is
    // written, without resolving it.
    if (it->is_symlink()) {
      tree[name] = "-> " + fs::read_symlink(it->path()).string();
      it.disable_recursion_pending();
    } else {
      tree[name] = it->is_directory() ? "<dir>" : ReadFile(it->path());
    }
  }
  return tree;
}

std::vector<std::string> Names(const fs::path& directory) {
  // Names directly inside the directory, without descending. They are sorted because directory
  // iteration has no fixed order, and the tests compare the result with written lists. The order
  // is by byte, so capitals come before small letters.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The scratch area of one case: a resume, the web program's files, and where the site goes.
struct Scene {
  // Holds the other paths in most cases, so a snapshot of it, or a listing of its names, also
  // catches something left beside the site.
  fs::path root;
  fs::path resume;
  fs::path web;
  // Not created by the set-up: a case that needs something here makes it in its own preparation,
  // and a plain run finds the path free.
  fs::path site;
};

// Copies one level of plain files. The parent of the target must exist already, since
// create_directory makes a single level, and a file of the same name in the target makes copy_file
// throw.
void CopySample(const fs::path& from, const fs::path& to) {
  fs::create_directory(to);
  for (const fs::directory_entry& entry : fs::directory_iterator(from))
    fs::copy_file(entry.path(), to / entry.path().filename());
}

struct Outcome {
  // The cases here expect 0 for success, 1 for a refusal or failure and 2 for a usage error, so an
  // Outcome that was not filled in matches none of them.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the command in this process, with string streams in place of the two outputs. The arguments
// are taken by value because the program's name has to go in front of them, as in a real argument
// list. The scene's web directory is passed as the default, so cases need no --web-dir.
Outcome Publish(const Scene& scene, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "career-publish");
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCareerPublish(arguments, {scene.web}, out, err);
  return {status, out.str(), err.str()};
}

Outcome PublishScene(const Scene& scene, bool force = false) {
  std::vector<std::string> arguments = {scene.resume.string(), "-o", scene.site.string()};
  if (force) arguments.emplace_back("--force");
  return Publish(scene, arguments);
}

// A site published before from another resume and an older web program, whose program
// files the new site does not have.
void MakeEarlierSite(const Scene& scene) {
  // Shares the root and the site with the caller's scene but has its own resume and web program,
  // so the run writes to the very path the case publishes to later.
  const Scene earlier{scene.root, scene.root / "old-cv", scene.root / "old-web", scene.site};
  CopySample(CAREER_SAMPLE_DIR, earlier.resume);
  // A name other than the sample's: if the old page survived a replacement, the later check for
  // the title "Applicant Name" would fail.
  WriteFile(earlier.resume / "resume$.per", "Old Name\r\nS\r\nC\r\nST\r\nP\r\nH\r\nW\r\n");
  testing_support::MakeFakeWebDirectory(earlier.web);
  // Other bytes give the script another hash and so another file name. A replacement that merely
  // wrote over the old files would leave this one behind, and the exact list of names would show
  // it.
  WriteFile(earlier.web / "career-reader.js", "the old program\n");
  const Outcome outcome = PublishScene(earlier);
  // ASSERT_EQ needs a function that returns void, and on failure it leaves this helper, not the
  // test that called it.
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The sources are removed so that the root holds what the case itself set up plus the site. The
  // check for a new site expects exactly "cv", "site" and "web" there.
  fs::remove_all(earlier.resume);
  fs::remove_all(earlier.web);
}

// The manifest of a site written before sites recorded their files.
std::string UnrecordedManifest() {
  // Lists the resume files under "files" but has no "site" array of names and hashes, so the
  // publisher cannot tell from it which other files are its own or whether one was changed.
  const std::vector<std::string> listed(resume::kResumeFiles.begin(), resume::kResumeFiles.end());
  return nlohmann::json{{"files", listed}}.dump() + "\n";
}

// A JSON Resume working folder: the same two names a site has, and the person's own files.
void MakeJsonResumeFolder(const Scene& scene) {
  // Creates the site directory as well as .git inside it. The resume.json written below is valid
  // JSON without the keys of a site's manifest, so the file names alone must not make this folder
  // pass for a site.
  fs::create_directories(scene.site / ".git");
  WriteFile(scene.site / ".git" / "HEAD", "ref: refs/heads/main\n");
  WriteFile(scene.site / "index.html", "<p>my theme</p>");
  WriteFile(scene.site / "resume.json", "{\"basics\":{\"name\":\"Me\"}}");
  WriteFile(scene.site / "notes.md", "mine");
}

// kAsBefore and kAbsent both demand an unchanged tree; kAbsent also demands that no site exists.
// kNew runs the full check of the published files.
enum class SiteAfter { kNew, kAbsent, kAsBefore };

struct PublishCase {
  std::string_view name;
  // May be null when the plain set-up is enough. It takes the scene by reference because some
  // cases point the site or the resume somewhere else, and the run must use the changed paths.
  std::function<void(Scene&)> prepare;
  bool force = false;
  int status = 0;
  SiteAfter site = SiteAfter::kNew;
  // Looked for as a part of the text. An empty string is found in any text, so cases that leave it
  // empty make no demand on standard error.
  std::string_view says;  // in standard error
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages, in place of a dump of the object's bytes.
void PrintTo(const PublishCase& c, std::ostream* out) {
  *out << c.name;
}

class PublishTableTest : public ::testing::TestWithParam<PublishCase> {};

TEST_P(PublishTableTest, LeavesTheSiteAsTheCaseSays) {
  const PublishCase& c = GetParam();
  ScratchDirectory scratch;
  Scene scene{scratch.Path(), scratch.Path() / "cv", scratch.Path() / "web",
              scratch.Path() / "site"};
  CopySample(CAREER_SAMPLE_DIR, scene.resume);
  testing_support::MakeFakeWebDirectory(scene.web);
  // Runs after the sample and the web files are in place, since cases remove or overwrite some of
  // them, and before the snapshot, so that what it makes counts as already there.
  if (c.prepare) c.prepare(scene);
  const std::map<std::string, std::string> before = Tree(scene.root);

  // The run whose effects are judged. An earlier site made during the preparation came from a
  // separate run, whose output is not looked at here.
  const Outcome outcome = PublishScene(scene, c.force);
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
  if (c.status == 0) {
    // One line: what was written where, its size, and how to look at it.
    EXPECT_TRUE(outcome.out.starts_with("career-publish: wrote " + scene.site.string() + ": " +
                                        std::to_string(Names(scene.site).size()) + " files, "))
        << outcome.out;
    EXPECT_TRUE(outcome.out.ends_with(" gzipped; to look at it: career-publish --serve 8000 " +
                                      scene.resume.string() + "\n"))
        << outcome.out;
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1) << outcome.out;
  } else {
    // A refusal speaks on standard error alone, so a script reading standard output does not take
    // it for a summary.
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
  }
  // Checked for the whole table, though it matters most for the case whose site path itself
  // contains an escape byte.
  EXPECT_EQ(outcome.err.find('\x1b'), std::string::npos) << "a raw escape reached the terminal";

  std::map<std::string, std::string> after = Tree(scene.root);
  switch (c.site) {
    case SiteAfter::kAsBefore:
    case SiteAfter::kAbsent:
      // Nothing written anywhere: no site, no temporary directory left beside it.
      EXPECT_EQ(after, before);
      // Equal trees would also hold if a site had been there before and stayed, so its absence
      // needs a check of its own.
      if (c.site == SiteAfter::kAbsent) {
        EXPECT_FALSE(fs::exists(scene.site));
      }
      break;
    case SiteAfter::kNew: {
      // The program under the first 32 bits of the SHA-256 of its bytes, as sha256sum gives them.
      const std::string script = "career-reader.86391444.js";
      const std::string program = "career-reader.ae1bab91.wasm";
      // The list must be in the byte order Names gives: "career-reader.8..." comes before
      // "career-reader.a...", and both come before "career-reader.css". A new hash can therefore
      // move an entry as well as rename it, for example to after the style sheet if it began with
      // "d".
      EXPECT_EQ(
          Names(scene.site),
          (std::vector<std::string>{"RESUME$.OBJ", "asc$.dat",          script,
                                    program,       "career-reader.css", "career-start.a3eb624e.js",
                                    "favicon.png", "font-LICENSE.txt",  "index.html",
                                    "preview.png", "resume$.cfg",       "resume$.edu",
                                    "resume$.per", "resume$.ref",       "resume$.wk1",
                                    "resume$.wk2", "resume$.wk3",       "resume$.wk4",
                                    "resume.json", "vga-9x16.png"}));
      // Beside the site only what was there before.
      EXPECT_EQ(Names(scene.root), (std::vector<std::string>{"cv", "site", "web"}));
      EXPECT_EQ(ReadFile(scene.site / program), "the bytes of career-reader.wasm\n");
      const std::string page = ReadFile(scene.site / "index.html");
      EXPECT_NE(page.find("<title>Applicant Name</title>"), std::string::npos) << page;
      // The page must ask for the two program files under their hashed names; with the plain names
      // the browser would request files the site does not hold.
      EXPECT_NE(page.find("src=\"" + script + "\" data-wasm=\"" + program + "\""),
                std::string::npos)
          << page;
      EXPECT_EQ(page.find("{{"), std::string::npos) << page;
      EXPECT_EQ(page.find("reload.js"), std::string::npos) << page;
      const nlohmann::json manifest = nlohmann::json::parse(ReadFile(scene.site / "resume.json"));
      std::vector<std::string> listed(resume::kResumeFiles.begin(), resume::kResumeFiles.end());
      // JSON arrays compare in order, so the manifest has to list the resume files in the order of
      // kResumeFiles.
      EXPECT_EQ(manifest["files"], nlohmann::json(listed));
      // The record holds every other file of the site with the hash of its bytes.
      std::map<std::string, std::string> recorded;
      // Gathered into a map so that the order of the entries in the manifest does not matter.
      // Comparing it with the map built from the disk fails both for a file without an entry and
      // for an entry without a file.
      for (const nlohmann::json& file : manifest["site"])
        recorded[file["name"].get<std::string>()] = file["sha256"].get<std::string>();
      std::map<std::string, std::string> on_disk;
      // The manifest is left out because it cannot contain the hash of its own final bytes.
      for (const std::string& name : Names(scene.site))
        if (name != "resume.json") on_disk[name] = host::Sha256Hex(ReadFile(scene.site / name));
      EXPECT_EQ(recorded, on_disk);
      // Readable by a web server running as another user.
      EXPECT_EQ(fs::status(scene.site).permissions() & fs::perms::others_read,
                fs::perms::others_read);
      break;
    }
  }
}

void Remove(const fs::path& path) {
  fs::remove(path);
}

// After the name and the preparation, the values of a case are: whether --force is given, the
// expected exit status, the state of the site afterwards, and a text that standard error must
// contain.
INSTANTIATE_TEST_SUITE_P(
    Cases, PublishTableTest,
    ::testing::Values(
        PublishCase{"CleanResumeGivesAWholeSite", nullptr, false, 0, SiteAfter::kNew, ""},
        PublishCase{"ResumeWithErrorsIsRefusedWithTheCheckersFindings",
                    [](Scene& s) {
                      Remove(s.resume / "resume$.wk3");
                      WriteFile(s.resume / "resume$.cfg", "1\n1\n14\n1\n0\n0\n0\n0");
                    },
                    false, 1, SiteAfter::kAbsent, "resume$.wk3: error: file not found"},
        // Its files may be part the old set and part the new: nothing of them is published.
        PublishCase{"AResumeOfAnImportStoppedPartWayIsRefused",
                    [](Scene& s) { fs::create_directory(s.resume / ".career-import-Xy12ab"); },
                    false, 1, SiteAfter::kAbsent,
                    ".career-import-Xy12ab: error: left by a career-import that was stopped part "
                    "way"},
        PublishCase{"ExistingSiteIsLeftAsItIsWithoutForce", MakeEarlierSite, false, 1,
                    SiteAfter::kAsBefore, "site exists; give --force to replace it"},
        PublishCase{"ExistingSiteIsReplacedWholeWithForce", MakeEarlierSite, true, 0,
                    SiteAfter::kNew, ""},
        PublishCase{"EmptyDirectoryIsReplacedWithForce",
                    [](Scene& s) { fs::create_directory(s.site); }, true, 0, SiteAfter::kNew, ""},
        PublishCase{
            "ForceLeavesADirectoryThatHoldsNoSite",
            [](Scene& s) {
              // With --force an empty directory may be replaced, as in the case above, but a
              // single file that did not come from the publisher is enough to stop it.
              fs::create_directory(s.site);
              WriteFile(s.site / "notes.txt", "mine");
            },
            true, 1, SiteAfter::kAsBefore,
            "site holds what career-publish did not write (notes.txt); it is left as it is"},
        PublishCase{"ForceLeavesAnEarlierSiteWithAFileAdded",
                    [](Scene& s) {
                      // The publish made here is complete and unchanged until the next line adds a
                      // file. Replacing the site as a whole would delete that file, so the run
                      // must stop and name it.
                      MakeEarlierSite(s);
                      WriteFile(s.site / ".htaccess", "Header set X-Mine 1");
                    },
                    true, 1, SiteAfter::kAsBefore, "did not write (.htaccess)"},
        PublishCase{"ForceLeavesAnEarlierSiteWithAFileChanged",
                    [](Scene& s) {
                      // The name is one the site records, but the bytes no longer match the
                      // recorded hash. A comparison of names alone would let the hand edit be
                      // overwritten.
                      MakeEarlierSite(s);
                      WriteFile(s.site / "index.html", "<p>edited by hand</p>");
                    },
                    true, 1, SiteAfter::kAsBefore, "did not write (index.html)"},
        PublishCase{"ForceReplacesAnEarlierSiteWithAFileRemoved",
                    [](Scene& s) {
                      // A recorded file that is gone leaves nothing of the user's to lose, so the
                      // site still counts as the publisher's own and is replaced whole, with the
                      // missing file back.
                      MakeEarlierSite(s);
                      Remove(s.site / "asc$.dat");
                    },
                    true, 0, SiteAfter::kNew, ""},
        PublishCase{"ForceReplacesASiteWrittenBeforeSitesRecordedTheirFiles",
                    [](Scene& s) {
                      // The manifest can be written over only once the site exists. The hashes go
                      // with it, while the program files keep their hashed names, which is what
                      // the publisher must recognise here.
                      MakeEarlierSite(s);
                      WriteFile(s.site / "resume.json", UnrecordedManifest());
                    },
                    true, 0, SiteAfter::kNew, ""},
        PublishCase{"ForceLeavesASiteWithoutARecordWithAFileAdded",
                    [](Scene& s) {
                      MakeEarlierSite(s);
                      WriteFile(s.site / "resume.json", UnrecordedManifest());
                      WriteFile(s.site / "notes.md", "mine");
                    },
                    true, 1, SiteAfter::kAsBefore, "did not write (notes.md)"},
        // Without a record the program's files are known by their names: the name and eight
        // hexadecimal digits of a hash, nothing else in their place.
        PublishCase{"ForceLeavesASiteWithoutARecordWithAFileNamedLikeItsProgram",
                    [](Scene& s) {
                      // "OLD-COPY" is eight characters long, just like the digits of a hash, but
                      // it contains letters and a dash that are not hexadecimal. A test of the
                      // length alone would take this file for the program's and delete it.
                      MakeEarlierSite(s);
                      WriteFile(s.site / "resume.json", UnrecordedManifest());
                      WriteFile(s.site / "career-reader.OLD-COPY.js", "mine");
                    },
                    true, 1, SiteAfter::kAsBefore, "did not write (career-reader.OLD-COPY.js)"},
        PublishCase{"ForceLeavesAJsonResumeFolder", MakeJsonResumeFolder, true, 1,
                    SiteAfter::kAsBefore,
                    "did not write (.git, index.html, notes.md, resume.json)"},
        PublishCase{"ForceLeavesAGitDirectory",
                    [](Scene& s) {
                      // There is no manifest at all here, and the one entry is a hidden directory.
                      // It must be found and named like a visible file.
                      fs::create_directories(s.site / ".git");
                      WriteFile(s.site / ".git" / "config", "[core]\n");
                    },
                    true, 1, SiteAfter::kAsBefore, "did not write (.git)"},
        PublishCase{"ForceNamesFiveOfTheFilesNotItsOwn",
                    [](Scene& s) {
                      // Seven foreign names are added to a whole site: the message gives the first
                      // five in order and counts the rest, 7 - 5 = 2.
                      MakeEarlierSite(s);
                      for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
                        WriteFile(s.site / name, name);
                    },
                    true, 1, SiteAfter::kAsBefore, "did not write (a, b, c, d, e and 2 more)"},
        PublishCase{"PathsAreWrittenOutWhereATerminalWouldActOnThem",
                    [](Scene& s) {
                      // The path has to be changed before the earlier site is made, so that the
                      // site exists under the new name. The raw byte 0x1b must come out as the two
                      // characters \e in the message, which keeps a terminal from acting on the
                      // sequence.
                      s.site = s.root / "si\x1b[2Jte";
                      MakeEarlierSite(s);
                    },
                    false, 1, SiteAfter::kAsBefore, "/si\\e[2Jte exists; give --force"},
        PublishCase{"ForceLeavesAFile", [](Scene& s) { WriteFile(s.site, "mine"); }, true, 1,
                    SiteAfter::kAsBefore, "site is not a directory"},
        PublishCase{"ForceLeavesASymbolicLink",
                    [](Scene& s) {
                      // The directory behind the link is a genuine, unchanged site that --force
                      // could replace if named directly, so the refusal is due to the link. The
                      // relative target "real" is resolved from the directory the link lies in.
                      MakeEarlierSite(Scene{s.root, s.resume, s.web, s.root / "real"});
                      fs::create_directory_symlink("real", s.site);
                    },
                    true, 1, SiteAfter::kAsBefore, "is a symbolic link"},
        PublishCase{"ForceNeverReplacesTheResumeItself", [](Scene& s) { s.site = s.resume; }, true,
                    1, SiteAfter::kAsBefore, "holds the resume"},
        PublishCase{"ForceNeverReplacesADirectoryHoldingTheResume",
                    [](Scene& s) {
                      // The site must exist before the resume can be copied into it, and the
                      // scene's resume is pointed there last. The copied directory is also foreign
                      // to the site, but the message has to give the weightier reason, that the
                      // resume is inside.
                      MakeEarlierSite(s);
                      CopySample(CAREER_SAMPLE_DIR, s.site / "cv");
                      s.resume = s.site / "cv";
                    },
                    true, 1, SiteAfter::kAsBefore, "holds the resume"},
        PublishCase{"SiteInADirectoryThatIsNotThere",
                    [](Scene& s) { s.site = s.root / "no" / "site"; }, false, 1,
                    SiteAfter::kAsBefore, "No such file or directory"},
        PublishCase{"BrowserProgramNotBuiltWritesNothing",
                    [](Scene& s) { Remove(s.web / "career-reader.wasm"); }, false, 1,
                    SiteAfter::kAbsent, "(no career-reader.wasm): build it with em++"},
        PublishCase{"GlyphSheetThatIsNoPictureWritesNothing",
                    [](Scene& s) { WriteFile(s.web / "vga-9x16.png", "not a picture"); }, false, 1,
                    SiteAfter::kAbsent, "/web/vga-9x16.png: not a PNG picture"},
        PublishCase{"TemplateWithAPlaceholderNobodyFillsWritesNothing",
                    [](Scene& s) { WriteFile(s.web / "index.html", "<p>{{SOMETHING}}</p>"); },
                    false, 1, SiteAfter::kAbsent, "placeholder {{SOMETHING}}"}),
    [](const ::testing::TestParamInfo<PublishCase>& param) {
      // GoogleTest builds the test's name from this, so case names must be unique and consist of
      // letters, digits and underscores.
      return std::string(param.param.name);
    });

// A resume file that is not the resume directory's own plain file, with and without
// --follow-links: what it points to is published only when the user says so.
TEST(PublishLinks, AResumeFileThatIsALinkIsRefusedUnlessFollowed) {
  struct Case {
    std::string_view name;
    std::function<void(const Scene&)> prepare;
    std::string_view refused;   // without --follow-links
    int followed_status;        // with it
    std::string_view followed;  // in standard error, or in the site's asc$.dat when published
  };
  const std::vector<Case> cases = {
      {"ToOutside",
       [](const Scene& s) {
         // The link is absolute and the scratch path varies from run to run, so the expected
         // refusal stops at the first slash of the target.
         WriteFile(s.root / "secret", "PRIVATE KEY\r\n");
         Remove(s.resume / "asc$.dat");
         fs::create_symlink(s.root / "secret", s.resume / "asc$.dat");
       },
       "asc$.dat is a symbolic link to /", 0, "PRIVATE KEY"},
      {"ToInside",
       [](const Scene& s) {
         // The content stays in the resume directory under another name, and the relative link
         // leads back to it. The link is refused all the same: staying inside the directory earns
         // no exception. The empty text for the followed run leaves the published content
         // unchecked.
         fs::rename(s.resume / "asc$.dat", s.resume / "whole.txt");
         fs::create_symlink("whole.txt", s.resume / "asc$.dat");
       },
       "asc$.dat is a symbolic link to whole.txt;", 0, ""},
      {"Dangling",
       [](const Scene& s) {
         // Following the link leads to no file, so the run with --follow-links fails too, this
         // time with the checker's finding instead of the refusal.
         Remove(s.resume / "asc$.dat");
         fs::create_symlink("nowhere", s.resume / "asc$.dat");
       },
       "asc$.dat is a symbolic link to nowhere;", 1, "asc$.dat: error: file not found"},
      {"Loop",
       [](const Scene& s) {
         // The link names itself, so following it can never reach a file. The expected text stops
         // before the reason for the failure.
         Remove(s.resume / "asc$.dat");
         fs::create_symlink("asc$.dat", s.resume / "asc$.dat");
       },
       "asc$.dat is a symbolic link to asc$.dat;", 1, "asc$.dat: error:"},
      {"HardLink",
       [](const Scene& s) {
         // A hard link looks like a regular file and has no target to report; the count of 2 names
         // is what gives it away. The content may belong to a file elsewhere, so it needs the same
         // consent.
         WriteFile(s.root / "other", "ELSEWHERE\r\n");
         Remove(s.resume / "asc$.dat");
         fs::create_hard_link(s.root / "other", s.resume / "asc$.dat");
       },
       "asc$.dat has 2 names (hard links)", 0, "ELSEWHERE"},
  };
  for (const Case& c : cases) {
    // Both runs start from a fresh scratch directory, because the preparation changes the resume
    // and a successful run leaves a site behind.
    for (const bool follow : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (follow ? " followed" : ""));
      ScratchDirectory scratch;
      const Scene scene{scratch.Path(), scratch.Path() / "cv", scratch.Path() / "web",
                        scratch.Path() / "site"};
      CopySample(CAREER_SAMPLE_DIR, scene.resume);
      testing_support::MakeFakeWebDirectory(scene.web);
      c.prepare(scene);
      std::vector<std::string> arguments = {scene.resume.string(), "-o", scene.site.string()};
      if (follow) arguments.emplace_back("--follow-links");
      const Outcome outcome = Publish(scene, arguments);
      if (!follow) {
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err.find(c.refused), std::string::npos) << outcome.err;
        // The refusal must also name the option that allows the link, so that the user learns the
        // way on from the message.
        EXPECT_NE(outcome.err.find("--follow-links"), std::string::npos) << outcome.err;
        EXPECT_FALSE(fs::exists(scene.site));
        continue;
      }
      EXPECT_EQ(outcome.status, c.followed_status) << outcome.err;
      if (c.followed_status == 0) {
        EXPECT_NE(ReadFile(scene.site / "asc$.dat").find(c.followed), std::string::npos);
        // The site must hold the content itself: a copied link would point to a place that does
        // not exist once the site is moved to a server.
        EXPECT_FALSE(fs::is_symlink(scene.site / "asc$.dat"));
      } else {
        EXPECT_NE(outcome.err.find(c.followed), std::string::npos) << outcome.err;
        EXPECT_FALSE(fs::exists(scene.site));
      }
    }
  }
}

TEST(PublishLinks, AResumeFileThatIsNoFileIsRefusedEvenFollowingLinks) {
  ScratchDirectory scratch;
  const Scene scene{scratch.Path(), scratch.Path() / "cv", scratch.Path() / "web",
                    scratch.Path() / "site"};
  CopySample(CAREER_SAMPLE_DIR, scene.resume);
  testing_support::MakeFakeWebDirectory(scene.web);
  Remove(scene.resume / "asc$.dat");
  // The directory takes the place of the removed file under the same name in capitals. The
  // publisher must match the name without regard to case and report it as it is spelled on disk.
  // --follow-links gives consent to links, not to things that are no files.
  fs::create_directory(scene.resume / "ASC$.DAT");
  const Outcome outcome =
      Publish(scene, {scene.resume.string(), "-o", scene.site.string(), "--follow-links"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("ASC$.DAT is not a regular file"), std::string::npos) << outcome.err;
  EXPECT_FALSE(fs::exists(scene.site));
}

// What the viewer reads from every file of a resume directory: fields, or the whole resume's
// lines.
std::map<std::string, std::vector<std::string>> AsTheViewerReads(const fs::path& directory) {
  host::NamedDirectory on_disk(directory.string());
  pc::DosFiles files(on_disk);
  std::map<std::string, std::vector<std::string>> read;
  for (const std::string_view name : resume::kResumeFiles) {
    files.CloseAll();
    pc::DataFile& file = resume::OpenResumeFile(files, name);
    // Looking up the name creates its entry at once, so a file without any fields still shows, as
    // an empty list, and is compared.
    std::vector<std::string>& out = read[std::string(name)];
    if (name == resume::kWholeResumeFile) {
      resume::ResumeLines lines;
      const int count = resume::ReadResumeLines(file, lines);
      // The lines are counted from 1 and element 0 is skipped: with a count of 3 this takes
      // elements 1, 2 and 3.
      out.assign(lines.begin() + 1, lines.begin() + 1 + count);
      continue;
    }
    std::string field;
    // The end is tested before a read, so an empty file adds no field.
    while (!resume::EndOfData(file)) {
      resume::ReadField(file, field);
      out.push_back(field);
    }
  }
  return read;
}

class PublishedSampleTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(PublishedSampleTest, EveryFileOfTheSiteReadsAsTheViewerReadsTheOriginal) {
  ScratchDirectory scratch;
  // The parameter names a directory beside the sample, and that directory is published in place,
  // without a scratch copy. The test must therefore not write to scene.resume.
  const Scene scene{scratch.Path(), fs::path(CAREER_SAMPLE_DIR).parent_path() / GetParam(),
                    scratch.Path() / "web", scratch.Path() / "site"};
  testing_support::MakeFakeWebDirectory(scene.web);
  const Outcome outcome = PublishScene(scene);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // Compares what is read, not the bytes, so a published file may be stored differently as long as
  // the viewer gets the same fields and lines from it.
  EXPECT_EQ(AsTheViewerReads(scene.site), AsTheViewerReads(scene.resume));
  // The checker's warnings are passed on, with the directory before each file.
  if (GetParam() == "utf8") {
    EXPECT_NE(outcome.err.find(scene.resume.string() + "/RESUME$.OBJ:4:8: warning: "),
              std::string::npos)
        << outcome.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, PublishedSampleTest, ::testing::Values("sample", "utf8"),
                         [](const ::testing::TestParamInfo<std::string_view>& param) {
                           return std::string(param.param);
                         });

// The sample in a scratch directory, ready to publish.
struct SampleScene {
  // Must stay declared before the scene: members are initialised in the order of their
  // declaration, and the scene's paths are built from this directory. It also keeps the directory
  // alive as long as the paths are used.
  ScratchDirectory scratch;
  Scene scene{scratch.Path(), scratch.Path() / "cv", scratch.Path() / "web",
              scratch.Path() / "site"};
  SampleScene() {
    CopySample(CAREER_SAMPLE_DIR, scene.resume);
    testing_support::MakeFakeWebDirectory(scene.web);
  }
  std::string Page() const { return ReadFile(scene.site / "index.html"); }
};

TEST(PublishedPage, NameLineAndWholeResumeAreEscapedTextInThePage) {
  const SampleScene sample;
  const Scene& scene = sample.scene;
  // The name already contains "&amp;", which must come out as "&amp;amp;". Escaping has to treat
  // the text as plain and not spare what looks escaped, or the page would show a different name.
  WriteFile(scene.resume / "resume$.per", "A <b>&amp;</b>\nS\nC\nST\nP\nH\nW\n");
  // The bytes are in the DOS code page 437: 0x82 is an e with an acute accent, C3 A9 in UTF-8, and
  // 0x01 is the smiling face, E2 98 BA. The line ends CR LF are expected as a plain LF.
  WriteFile(scene.resume / "asc$.dat",
            "<script>alert(1)</script>\r\nQ&A \x82t\x82\t{{TITLE}}\x01\r\n");
  ASSERT_EQ(PublishScene(scene).status, 0);
  const std::string page = sample.Page();
  EXPECT_NE(page.find("<title>A &lt;b&gt;&amp;amp;&lt;/b&gt;</title>"), std::string::npos);
  // A placeholder in the resume's own text is text: values are never filled in again. A tab
  // stays one, as printed; another control byte is its glyph.
  EXPECT_NE(page.find("<h1>A &lt;b&gt;&amp;amp;&lt;/b&gt;</h1><pre>&lt;script&gt;alert(1)&lt;/"
                      "script&gt;\nQ&amp;A \xC3\xA9t\xC3\xA9\t{{TITLE}}\xE2\x98\xBA\n</pre>"),
            std::string::npos)
      << page;
}

TEST(PublishedPage, TextTitleAndDescriptionKeepTheLettersOfUtf8FilesAndEveryLine) {
  const SampleScene sample;
  const Scene& scene = sample.scene;
  // Starts with a UTF-8 byte order mark, which must not reach the title. The quoted name runs over
  // two lines with spaces around its parts; the title has the outer spaces removed and the break
  // with its spaces reduced to one space.
  WriteFile(scene.resume / "resume$.per",
            "\xEF\xBB\xBF\"  \xC5\x81ucja \n \xC5\x9Awi\xC4\x85tek  \"\nS\nC\nST\nP\nH\nW\n");
  // The literal is split after \x85 because a hexadecimal escape takes as many digits as follow,
  // and the "d" of the next word would be read as one. The two fields are joined by a space in the
  // description, the comma inside the quotes stays, and the blank lines at the end add nothing.
  WriteFile(scene.resume / "RESUME$.OBJ",
            "Zarz\xC4\x85"
            "dzanie projektami\r\n\"w Gda\xC5\x84sku, i zdalnie.\"\r\n\r\n\r\n");
  // The address in this first line is expected to come out in the page as a mailto link, with the
  // text around it unchanged.
  std::string whole = "\xC5\x81ucja \xC5\x9Awi\xC4\x85tek, lucja@example.pl\n";
  // Gives 70 lines, and the long one below makes 71 with 300 characters, past both of the viewer's
  // limits. Text cut at either limit would lack the end that is looked for.
  for (int line = 2; line <= 70; ++line) whole += "Line " + std::to_string(line) + "\n";
  whole += std::string(300, 'x') + "\n";
  WriteFile(scene.resume / "asc$.dat", whole);
  const Outcome outcome = PublishScene(scene);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::string page = sample.Page();
  EXPECT_NE(page.find("<title>\xC5\x81ucja \xC5\x9Awi\xC4\x85tek</title>"), std::string::npos)
      << page;
  EXPECT_NE(page.find("<meta name=\"description\" content=\"Zarz\xC4\x85"
                      "dzanie projektami w Gda\xC5\x84sku, i zdalnie.\">"),
            std::string::npos)
      << page;
  // Every line, the 300 characters of the last one too, though the browser shows 64 of 255.
  EXPECT_NE(
      page.find("<pre>\xC5\x81ucja \xC5\x9Awi\xC4\x85tek, <a href=\"mailto:lucja@example.pl\">"
                "lucja@example.pl</a>\nLine 2\n"),
      std::string::npos)
      << page;
  EXPECT_NE(page.find("\nLine 70\n" + std::string(300, 'x') + "\n</pre>"), std::string::npos);
}

TEST(PublishedPage, PreviewImageIsThePersonalWindowDrawnInTheGlyphsOfTheWebBuild) {
  const SampleScene sample;
  ASSERT_EQ(PublishScene(sample.scene).status, 0);
  const RgbImage preview = DecodePng(ReadFile(sample.scene.site / "preview.png"));
  // 80 columns of 9 pixels make 720, and 25 rows of 16 make 400. These are assertions because the
  // loops below read pixels up to those bounds.
  ASSERT_EQ(preview.width, 720);
  ASSERT_EQ(preview.height, 400);

  host::NamedDirectory resume(sample.scene.resume.string());
  // The expected picture comes from running the personal part on the same resume, so the test
  // follows changes to the window's layout without a stored image.
  const show::ShownScreens shown = show::RunScreens(resume, resume::ResumePart::kPersonal);
  ASSERT_EQ(shown.screens.size(), 1U);
  const show::ScreenCells& cells = shown.screens.front();
  const std::string text = pc::ScreenText(cells);
  // Makes sure the reference screen is the right one first; two equally blank screens would also
  // match pixel for pixel.
  EXPECT_NE(text.find("Personal Information"), std::string::npos) << text;
  EXPECT_NE(text.find("Applicant Name"), std::string::npos) << text;
  int wrong = 0;
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      // A cell is two bytes, the character and then its attribute, row after row. Row 1, column 2
      // is cell 82, so its bytes are at 164 and 165.
      const uint8_t code = cells[(row * 80 + column) * 2];
      const uint8_t attribute = cells[(row * 80 + column) * 2 + 1];
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 9; ++x) {
          // The low four bits of the attribute choose the colour of lit pixels and bits 4 to 6
          // that of the others; the top bit is masked off. With 0x1E, lit pixels take palette
          // entry 14 and the rest entry 1.
          const uint32_t expected =
              testing_support::FakeGlyphLit(code, x, y)
                  ? static_cast<uint32_t>(pc::kTextPaletteRgb[attribute & 0x0F])
                  : static_cast<uint32_t>(pc::kTextPaletteRgb[(attribute >> 4) & 0x07]);
          // The count goes up for each differing pixel, but just the first three are described, so
          // a picture that is wrong throughout does not flood the log with up to 288000 messages.
          if (preview.At(column * 9 + x, row * 16 + y) != expected && ++wrong <= 3)
            ADD_FAILURE() << "row " << row << " column " << column << " pixel " << x << "," << y;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(PublishedPage, PublicAddressGivesTheAbsoluteTagsAndWithoutItThePublisherSaysSo) {
  const SampleScene sample;
  const Outcome local = PublishScene(sample.scene);
  ASSERT_EQ(local.status, 0) << local.err;
  const std::string note = "career-publish: note: without --url ";
  EXPECT_NE(local.err.find(note), std::string::npos) << local.err;
  // The first and the last place the note is found are the same when it appears once.
  EXPECT_EQ(local.err.find(note), local.err.rfind(note)) << "said more than once";
  std::string page = sample.Page();
  EXPECT_EQ(page.find("og:url"), std::string::npos);
  EXPECT_EQ(page.find("canonical"), std::string::npos);
  // The closing quote is part of the search, so "summary_large_image" does not match here.
  EXPECT_NE(page.find("content=\"summary\""), std::string::npos);

  // The first run left a site at this path, so this one needs --force, and it is allowed because
  // that site is unchanged.
  const Outcome shared =
      Publish(sample.scene, {sample.scene.resume.string(), "-o", sample.scene.site.string(),
                             "--force", "--url=https://example.org/cv"});
  ASSERT_EQ(shared.status, 0) << shared.err;
  EXPECT_EQ(shared.err.find(note), std::string::npos) << shared.err;
  page = sample.Page();
  // The address was given without a slash at the end. The canonical link gets one, and the image's
  // address is joined with a single slash.
  EXPECT_NE(page.find("<link rel=\"canonical\" href=\"https://example.org/cv/\">"),
            std::string::npos)
      << page;
  EXPECT_NE(
      page.find("<meta property=\"og:image\" content=\"https://example.org/cv/preview.png\">"),
      std::string::npos);
  EXPECT_NE(page.find("content=\"summary_large_image\""), std::string::npos);
}

TEST(PublishCommandLine, UsageErrorsHelpAndVersion) {
  // The paths are all empty: these commands are expected to end while the command line is handled,
  // before a resume or web directory matters.
  const Scene scene{};
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string_view says;
  };
  const std::vector<Case> cases = {
      {{"cv"}, 2, "career-publish: no site directory given (-o SITE)\nUsage: "},
      {{"-o", "site"}, 2, "no resume directory given"},
      {{"cv", "more", "-o", "site"}, 2, "more than one resume directory given"},
      {{"cv", "-o"}, 2, "option '-o' needs an argument"},
      {{"cv", "-o", "site", "--web-dir"}, 2, "option '--web-dir' needs an argument"},
      {{"cv", "-o", ""}, 2, "-o needs a directory name"},
      {{"cv", "-o", "site", "--frce"}, 2, "unknown option '--frce'"},
      {{"cv", "-x"}, 2, "unknown option '-x'"},
      {{"--serve", "web", "cv"}, 2, "--serve takes [ADDRESS:]PORT, a port up to 65535"},
      {{"--serve", "8000", "cv", "-o", "site"}, 2, "leave out -o and --force"},
      {{"--serve", "8000", "--force", "cv"}, 2, "leave out -o and --force"},
      {{"--serve", "8000"}, 2, "no resume directory given"},
      {{"cv", "-o", "site", "--url", "example.org"}, 2, "--url needs the site's whole address"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Publish(scene, c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments.front();
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    // Usage errors must leave standard output empty, so they cannot be mistaken for output that a
    // script asked for.
    EXPECT_TRUE(outcome.out.empty());
  }
  const Outcome help = Publish(scene, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with(std::string(kUsage) + "\n"));
  const Outcome version = Publish(scene, {"-V"});
  EXPECT_EQ(version.status, 0);
  // CAREER_VERSION has to be a string literal, since it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(version.out, "career-publish " CAREER_VERSION "\n");
}

TEST(PublishCommandLine, OptionsMayFollowTheDirectoryAndWebDirOverridesTheDefault) {
  // The second list holds the default web directories. The problem text is printed if the action
  // is not the expected one, which shows why the parser refused.
  const Command command = ParseCommandLine(
      {"career-publish", "cv", "--web-dir=/w", "--force", "--output", "site"}, {"/default"});
  ASSERT_EQ(command.action, CommandAction::kPublish) << command.problem;
  EXPECT_EQ(command.request.resume, "cv");
  EXPECT_EQ(command.request.site, "site");
  EXPECT_EQ(command.request.web_directory, "/w");
  EXPECT_TRUE(command.request.force);
  // An option's value may also be the word after it.
  const Command apart =
      ParseCommandLine({"career-publish", "--web-dir", "/w", "cv", "-o", "site"}, {"/default"});
  ASSERT_EQ(apart.action, CommandAction::kPublish) << apart.problem;
  EXPECT_EQ(apart.request.resume, "cv");
  EXPECT_EQ(apart.request.web_directory, "/w");
  EXPECT_EQ(
      ParseCommandLine({"career-publish", "cv", "-o", "s"}, {"/default"}).request.web_directory,
      "/default");
  const Command serve = ParseCommandLine({"career-publish", "cv", "--serve=[::1]:8080"}, {"/d"});
  ASSERT_EQ(serve.action, CommandAction::kServe) << serve.problem;
  EXPECT_EQ(serve.request.resume, "cv");
  // An IPv6 address contains colons itself, so brackets separate it from the port. They are
  // removed from the host: "[::1]:8080" gives "::1" and 8080.
  EXPECT_EQ(serve.serve.host, "::1");
  EXPECT_EQ(serve.serve.port, 8080);
}

TEST(PublishCommandLine, TheSummarysCommandReadsBackAsTheWordsGiven) {
  Command command;
  command.request.resume = "my cv's";
  command.request.site = "out";
  command.request.web_directory = "/default";
  // The three numbers are the files, their bytes and the gzipped bytes: 2048 / 1024 is 2.0 KiB.
  // The apostrophe cannot stand inside single quotes, so the quotes are closed, an escaped
  // apostrophe follows and they are opened again. The web directory is the default and is left
  // out.
  EXPECT_EQ(SummaryLine(command, {3, 2048, 1024}, {"/default"}),
            "career-publish: wrote out: 3 files, 2.0 KiB; a first visit transfers 1.0 KiB gzipped; "
            "to look at it: "
            "career-publish --serve 8000 'my cv'\\''s'");
  // Printed as it is, a name starting with a dash would be read back as an option; "./" in front
  // keeps it a directory.
  command.request.resume = "-cv";
  // Differs from the default now, so the command has to carry --web-dir, or serving would use
  // other web files than the publish did.
  command.request.web_directory = "/w";
  EXPECT_TRUE(SummaryLine(command, {}, {"/default"})
                  .ends_with("career-publish --serve 8000 --web-dir=/w ./-cv"));
}

}  // namespace
}  // namespace publish
