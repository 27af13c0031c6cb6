// The built career-publish as a shell runs it: exit status, standard output and standard error
// for a publication, a refusal, a replacement and every kind of usage error, and where it finds
// the web program when no --web-dir is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/career_fixtures.h"
#include "support/fake_web_directory.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Compared byte for byte as the middle of each usage error's output, but only as the opening of
// what --help prints, so a change to the program's usage text has to be made here too.
constexpr std::string_view kUsage =
    "Usage: career-publish [OPTION]... DIR -o SITE\n"
    "  or:  career-publish [OPTION]... --serve [ADDRESS:]PORT DIR\n";

class PublishEndToEnd : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each starts with its own resume and web
  // directory. The site is deliberately not created: a first publish needs its place free, and
  // later checks read its absence as proof that nothing was written.
  PublishEndToEnd() {
    fs::create_directory(Resume());
    CopySampleResume(Resume());
    testing_support::MakeFakeWebDirectory(scratch_.Path() / "web");
  }

  fs::path Resume() const { return scratch_.Path() / "cv"; }
  fs::path Site() const { return scratch_.Path() / "site"; }

  // The relative names "cv" and "site" resolve inside the scratch directory. Usage cases pass
  // false for with_web, because an option appended after {"cv", "-o"} would leave "-o" no longer
  // last and so no longer without an argument.
  Completed Run(std::vector<std::string> arguments, bool with_web = true) const {
    if (with_web) arguments.push_back("--web-dir=" + (scratch_.Path() / "web").string());
    return RunToCompletion(CAREER_PUBLISH_BINARY, arguments, scratch_.Path());
  }

  TemporaryDirectory scratch_;
};

TEST_F(PublishEndToEnd, PublishesRefusesAnExistingSiteAndReplacesItWithForce) {
  const Completed first = Run({"cv", "-o", "site"});
  EXPECT_EQ(first.status, 0) << first.err;
  const std::string web = (scratch_.Path() / "web").string();
  // Counts the entries directly inside the site, without descending, so the number the program
  // reports has to match a flat directory.
  const size_t files = std::distance(fs::directory_iterator(Site()), fs::directory_iterator());
  EXPECT_TRUE(
      first.out.starts_with("career-publish: wrote site: " + std::to_string(files) + " files, "))
      << first.out;
  EXPECT_TRUE(first.out.ends_with(
      " gzipped; to look at it: career-publish --serve 8000 --web-dir=" + web + " cv\n"))
      << first.out;
  // A successful run still writes this note, so standard error is compared whole rather than
  // expected to be empty.
  EXPECT_EQ(first.err,
            "career-publish: note: without --url the page has no canonical link, and a shared "
            "link previews without its image; give --url with the site's public address to have "
            "them\n");
  EXPECT_TRUE(fs::is_regular_file(Site() / "index.html"));
  EXPECT_TRUE(fs::is_regular_file(Site() / "resume.json"));

  // The same command now meets the site the first run made; a refusal ends with 1, while usage
  // errors end with 2.
  const Completed again = Run({"cv", "-o", "site"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "career-publish: error: site exists; give --force to replace it\n");

  const std::string personal = "New Name\r\nS\r\nC\r\nST\r\nP\r\nH\r\nW\r\n";
  WriteFile(Resume(), "resume$.per", personal);
  // The resume was changed after the first publish, so finding these exact bytes in the site, CRLF
  // line ends included, shows that the new contents went in.
  const Completed forced = Run({"--force", "cv", "-o", "site"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  std::ifstream published(Site() / "resume$.per", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(published), {}), personal);
}

TEST_F(PublishEndToEnd, ResumeWithAnErrorIsReportedAsTheCheckerReportsItAndNothingIsWritten) {
  fs::remove(Resume() / "resume$.ref");
  const Completed run = Run({"cv", "-o", "site"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with("cv/resume$.ref: error: file not found")) << run.err;
  EXPECT_TRUE(
      run.err.ends_with("career-publish: error: 1 error, no warnings in the resume's 10 "
                        "files; nothing was written\n"))
      << run.err;
  EXPECT_FALSE(fs::exists(Site()));
}

TEST_F(PublishEndToEnd, UsageErrorsExitWith2HelpAndVersionWith0) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err_first_line;
  };
  // The order of checks matters here: an empty command line lacks both directories, yet only the
  // resume is reported. The last case is complete apart from the unknown option, so nothing else
  // can be the cause.
  const std::vector<Case> cases = {
      {{}, "career-publish: no resume directory given"},
      {{"cv"}, "career-publish: no site directory given (-o SITE)"},
      {{"cv", "-o"}, "career-publish: option '-o' needs an argument"},
      {{"cv", "-o", "site", "--bogus"}, "career-publish: unknown option '--bogus'"},
  };
  for (const Case& c : cases) {
    const Completed run = Run(c.arguments, false);
    EXPECT_EQ(run.status, 2) << c.err_first_line;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err_first_line + "\n" + std::string(kUsage) +
                           "Try 'career-publish --help' for more information.\n");
  }
  const Completed help = Run({"--help"}, false);
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with(kUsage)) << help.out;
  EXPECT_EQ(help.err, "");
  const Completed version = Run({"-V"}, false);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "career-publish " CAREER_VERSION "\n");
  // Holds even though one of the cases above named "site" as its output.
  EXPECT_FALSE(fs::exists(Site()));
}

// In the build tree the web program is build/web, beside the binary.
TEST_F(PublishEndToEnd, WithoutWebDirTheBuildTreesBrowserProgramIsUsed) {
  const fs::path web = fs::path(CAREER_PUBLISH_BINARY).parent_path() / "web";
  const Completed run = Run({"cv", "-o", "site"}, false);
  // Either outcome is valid, depending on whether the web program has been built; its index.html
  // decides which one to expect.
  if (fs::is_regular_file(web / "index.html")) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(Site() / "index.html"));
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the web program is not in " + web.string()), std::string::npos)
        << run.err;
  }
}

}  // namespace
}  // namespace e2e
