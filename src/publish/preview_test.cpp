// What a served preview is made of: its address, the headers its files go out with, the size
// the publisher reports, and the reload script and version only a preview's site carries.
#include "publish/preview.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "publish/reload_files.h"
#include "publish/site_headers.h"
#include "publish/site_size.h"
#include "publish/web_files.h"
#include "support/fake_web_directory.h"
#include "support/scratch_directory.h"

namespace publish {
namespace {

namespace fs = std::filesystem;

TEST(ServeAddress, PortAloneIsThisMachineOnlyAndAnAddressIsTakenAsGiven) {
  struct Case {
    std::string_view text;
    std::optional<std::string> host;  // nothing: refused
    // Refused rows leave this at 0, and the loop skips them before it compares ports.
    int port = 0;
  };
  // Each refused row meets a particular guard in the parser. "65536" and "-1" parse as numbers and
  // fail the range check; "+80", "80x" and the twenty-digit number fail in from_chars or by
  // leaving text unread. ":8000", "::1" and "::1:8000" have their first colon at position 0,
  // "host:" leaves an empty port, "[::1]" has no "]:" and "[]:8000" has nothing between its
  // brackets.
  const std::vector<Case> cases = {
      {"8000", "127.0.0.1", 8000},
      {"0", "127.0.0.1", 0},
      {"65535", "127.0.0.1", 65535},
      {"0.0.0.0:8080", "0.0.0.0", 8080},
      {"localhost:80", "localhost", 80},
      {"[::1]:8000", "::1", 8000},
      {"", std::nullopt},
      {"65536", std::nullopt},
      {"-1", std::nullopt},
      {"+80", std::nullopt},
      {"80x", std::nullopt},
      {":8000", std::nullopt},
      {"host:", std::nullopt},
      {"::1", std::nullopt},
      {"::1:8000", std::nullopt},
      {"[::1]", std::nullopt},
      {"[]:8000", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<ServeAddress> address = ParseServeAddress(c.text);
    // An assertion that ends the test, because the lines below dereference both optionals.
    ASSERT_EQ(address.has_value(), c.host.has_value()) << c.text;
    if (!address) continue;
    EXPECT_EQ(address->host, *c.host) << c.text;
    EXPECT_EQ(address->port, c.port) << c.text;
  }
  EXPECT_EQ(AddressUrl("127.0.0.1", 8000), "http://127.0.0.1:8000/");
  // The host is held without brackets, as the parser leaves it, so the URL has to put them back
  // around an IPv6 address.
  EXPECT_EQ(AddressUrl("::1", 8000), "http://[::1]:8000/");
}

TEST(SiteHeaders, TheProgramsHashedFilesAreKeptForGoodAndEverythingElseRevalidated) {
  const http::ServingRules rules = SiteServingRules();
  EXPECT_EQ(rules.index, "index.html");
  struct Case {
    std::string_view name;
    std::string_view type;
    std::string_view cache;
  };
  // 31536000 seconds is 365 days. Such a long life suits only a name that changes with its
  // contents, since a browser holding the file won't ask again.
  constexpr std::string_view kKept = "public, max-age=31536000, immutable";
  // The near misses differ from a kept name in one respect each: no hash, a character that is not
  // a hex digit, nine digits for eight, another extension, another stem. All of them must fall
  // back to revalidation.
  const std::vector<Case> cases = {
      {"index.html", "text/html; charset=utf-8", "no-cache"},
      {"career-reader.0123abcd.js", "text/javascript; charset=utf-8", kKept},
      {"career-reader.0123abcd.wasm", "application/wasm", kKept},
      {"career-reader.js", "text/javascript; charset=utf-8", "no-cache"},
      {"career-reader.0123abcX.wasm", "application/wasm", "no-cache"},
      {"career-reader.0123abcd0.wasm", "application/wasm", "no-cache"},
      {"career-reader.0123abcd.css", "text/css; charset=utf-8", "no-cache"},
      {"other.0123abcd.js", "text/javascript; charset=utf-8", "no-cache"},
      {"vga-9x16.png", "image/png", "no-cache"},
      {"resume.json", "application/json", "no-cache"},
      {"reload-version.txt", "text/plain; charset=utf-8", "no-cache"},
      {"RESUME$.OBJ", "application/octet-stream", "no-cache"},
      {"asc$.dat", "application/octet-stream", "no-cache"},
  };
  for (const Case& c : cases) {
    const http::FileHeaders headers = rules.for_file(c.name);
    EXPECT_EQ(headers.content_type, c.type) << c.name;
    // Exactly one header per file, checked before the element is read.
    ASSERT_EQ(headers.headers.size(), 1u) << c.name;
    EXPECT_EQ(headers.headers[0].name, "Cache-Control");
    EXPECT_EQ(headers.headers[0].value, c.cache) << c.name;
  }
  // What a site's real hashed names look like passes too.
  EXPECT_TRUE(IsHashedProgramName(HashedName("career-reader.wasm", "bytes")));
  // The order of the two headers is pinned as well as their values.
  ASSERT_EQ(rules.every_answer.size(), 2u);
  EXPECT_EQ(rules.every_answer[0].name, "Content-Security-Policy");
  EXPECT_EQ(rules.every_answer[0].value, kContentSecurityPolicy);
  EXPECT_EQ(rules.every_answer[1].name, "X-Content-Type-Options");
  EXPECT_EQ(rules.every_answer[1].value, "nosniff");
}

TEST(SiteSize, AFirstVisitLoadsEachFileGzippedOrAsItIsWhereGzipSavesNothing) {
  const testing_support::ScratchDirectory scratch;
  testing_support::WriteFile(scratch.Path() / "index.html", std::string(100'000, 'a'));
  // A fixed seed gives the same noise on every run, so the size bounds below can't fail by chance.
  std::mt19937 random(7);
  std::string noise(50'000, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  testing_support::WriteFile(scratch.Path() / "vga-9x16.png", noise);
  // Written, but no page asks for it.
  testing_support::WriteFile(scratch.Path() / "font-LICENSE.txt", noise);
  // A directory among the files must add nothing to the count, which stays at 3.
  fs::create_directory(scratch.Path() / "not-a-file");
  const SiteSize size = MeasureSite(scratch.Path());
  EXPECT_EQ(size.files, 3u);
  // 100,000 for the page and 50,000 for each of the two noise files, the licence included.
  EXPECT_EQ(size.bytes, 200'000u);
  // The run of one letter shrinks to a few hundred bytes; noise stays as it is.
  EXPECT_GT(size.first_visit, 50'000u);
  // Counting the licence, or the page without gzip, would push the sum to 100,000 or more.
  EXPECT_LT(size.first_visit, 50'000u + 1'000u);
}

TEST(SiteSize, BytesAreSaidInTheLargestUnitThatKeepsThemAboveOne) {
  // The unit is chosen after rounding: 1,048,524 bytes are 1023.949 KiB and print as 1023.9, while
  // one byte more is 1023.9502, which would round to 1024.0 KiB and so becomes 1.0 MiB.
  const std::vector<std::pair<uintmax_t, std::string_view>> cases = {
      {0, "0 bytes"},         {1, "1 byte"},          {1023, "1023 bytes"},
      {1024, "1.0 KiB"},      {14'541, "14.2 KiB"},   {1'048'524, "1023.9 KiB"},
      {1'048'525, "1.0 MiB"}, {1'468'006, "1.4 MiB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(ByteCount(bytes), text) << bytes;
  EXPECT_EQ(SizeText({1, 10, 5}), "1 file, 10 bytes; a first visit transfers 5 bytes gzipped");
}

TEST(PreviewSite, APreviewsPageLoadsItsReloadScriptWithItsVersionAndAPublishedOneDoesNot) {
  const testing_support::ScratchDirectory scratch;
  // Publishing reads the page template, the program's files and the glyph sheet from here, so the
  // test needs no real web build.
  testing_support::MakeFakeWebDirectory(scratch.Path() / "web");
  PublishRequest request;
  request.resume = CAREER_SAMPLE_DIR;
  request.web_directory = scratch.Path() / "web";
  request.site = scratch.Path() / "published";
  std::ostringstream messages;
  ASSERT_EQ(RunPublish(request, messages), PublishStatus::kWritten) << messages.str();
  // A second directory, because force stays false and the first one now holds a site.
  request.site = scratch.Path() / "preview";
  // The only other field that differs between the two publications, so it alone accounts for the
  // reload files and the script element.
  request.reload_version = 7;
  ASSERT_EQ(RunPublish(request, messages), PublishStatus::kWritten) << messages.str();

  const std::string published = testing_support::ReadFile(scratch.Path() / "published/index.html");
  EXPECT_EQ(published.find(kReloadScript), std::string::npos) << published;
  EXPECT_FALSE(fs::exists(scratch.Path() / "published" / kReloadScript));
  EXPECT_FALSE(fs::exists(scratch.Path() / "published" / kReloadVersion));

  const fs::path preview = scratch.Path() / "preview";
  EXPECT_NE(testing_support::ReadFile(preview / "index.html")
                .find("<script src=\"reload.js\" data-version=\"7\" defer></script>"),
            std::string::npos);
  EXPECT_EQ(testing_support::ReadFile(preview / kReloadVersion), "7\n");
  const std::string script = testing_support::ReadFile(preview / kReloadScript);
  EXPECT_NE(script.find("fetch(VERSION_FILE"), std::string::npos) << script;
  // The script must ask for the same name the version file is written under, or the page would
  // never learn of a new version.
  EXPECT_NE(script.find("const VERSION_FILE = 'reload-version.txt';"), std::string::npos);
  EXPECT_NE(script.find("location.reload()"), std::string::npos);
}

}  // namespace
}  // namespace publish
