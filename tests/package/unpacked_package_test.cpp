// The Debian package as a user gets it: scripts/check-package.sh unpacks it with dpkg-deb into
// a scratch root and names that root in CAREER_PACKAGE_ROOT; the unpacked program then runs
// on its own unpacked sample in a terminal. Without a package to run the test is skipped.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/pty_session.h"
#include "support/expected_screens.h"

namespace {

std::filesystem::path PackageRoot() {
  const char* root = std::getenv("CAREER_PACKAGE_ROOT");
  return root != nullptr ? std::filesystem::path(root) : std::filesystem::path();
}

TEST(UnpackedPackage, ProgramShowsItsSampleAndExitProgramEndsWithStatus0) {
  const std::filesystem::path root = PackageRoot();
  if (root.empty()) GTEST_SKIP() << "CAREER_PACKAGE_ROOT names no unpacked package";
  const std::filesystem::path sample = root / "usr/share/doc/career-reader/examples/sample";
  ASSERT_TRUE(std::filesystem::is_directory(sample)) << sample;
  e2e::SessionOptions options;
  options.command = {(root / "usr/bin/career-reader").string()};
  options.working_directory = sample;
  e2e::PtySession session(options);
  ASSERT_TRUE(session.WaitForScreen("the start-up notice", [](const e2e::Screen& s) {
    return s.Text() == testing_support::StartupNoticePicture();
  }));
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForText(8, 21, "[ Main Menu ]"));
  session.SendKeys("\x1b[A\r");  // Up to Exit Program, and Enter
  ASSERT_TRUE(session.WaitForExit());
  ASSERT_TRUE(session.Exit()->exited) << session.Exit()->Describe();
  EXPECT_EQ(session.Exit()->code, 0) << session.Stderr();
  EXPECT_TRUE(e2e::SameModes(session.ModesBefore(), session.ModesNow()));
}

// Runs a shell command line; gives its standard output and exit status.
std::pair<std::string, int> RunCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {"", -1};
  std::string out;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  const int status = pclose(pipe);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// The unpacked publisher finds the web program the package carries from its own place.
TEST(UnpackedPackage, PublisherWritesASiteOfItsSample) {
  const std::filesystem::path root = PackageRoot();
  if (root.empty()) GTEST_SKIP() << "CAREER_PACKAGE_ROOT names no unpacked package";
  const std::filesystem::path publisher = root / "usr/bin/career-publish";
  const auto [version, version_status] = RunCommand(Quoted(publisher) + " --version");
  EXPECT_EQ(version_status, 0);
  EXPECT_TRUE(version.starts_with("career-publish ")) << version;
  if (!std::filesystem::is_directory(root / "usr/share/career-reader/web"))
    GTEST_SKIP() << "this package carries no web program (em++ was not installed)";
  const std::filesystem::path site = root / "site";
  const auto [out, status] = RunCommand(
      Quoted(publisher) + " " + Quoted(root / "usr/share/doc/career-reader/examples/sample") +
      " -o " + Quoted(site) + " 2>&1");
  EXPECT_EQ(status, 0) << out;
  EXPECT_TRUE(std::filesystem::is_regular_file(site / "index.html"));
  std::filesystem::remove_all(site);
}

}  // namespace
