// The preview's web server on 127.0.0.1, asked by a real HTTP client: only the directory's own
// regular files are answered, with the rules' headers, and a port in use is said as such.
#include "http/site_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/scratch_directory.h"

namespace http {
namespace {

namespace fs = std::filesystem;

// FileNameOf turns a request path into a bare file name without looking at the disk. An empty
// optional means the path is refused, so each refused row stands for a path that must not reach
// the file system.
TEST(FileNameOf, NamesOnlyAFileDirectlyInTheDirectory) {
  struct Case {
    std::string_view path;
    std::optional<std::string> name;
  };
  // The last path is given its length, 16, because a string_view made from the bare literal would
  // stop at the NUL: 11 characters of "/index.html", the NUL and the 4 of ".png". Without the
  // length, the row would ask for a name that is valid.
  const std::vector<Case> cases = {
      {"/", "index.html"},
      {"/asc$.dat", "asc$.dat"},
      {"/career-reader.1a2b3c4d.wasm", "career-reader.1a2b3c4d.wasm"},
      {"", std::nullopt},
      {"index.html", std::nullopt},
      {"/..", std::nullopt},
      {"/.", std::nullopt},
      {"/../etc/passwd", std::nullopt},
      {"/sub/file", std::nullopt},
      {"//etc/passwd", std::nullopt},
      {"/a\\..\\b", std::nullopt},
      {"/.hidden", std::nullopt},
      {std::string_view("/index.html\0.png", 16), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FileNameOf(c.path, "index.html"), c.name) << c.path;
}

// X-File repeats the name that for_file was called with, so a test can see which file the server
// settled on, such as "index.html" for a request of "/".
ServingRules TestRules() {
  ServingRules rules;
  rules.every_answer = {{"X-Every", "yes"}};
  rules.index = "index.html";
  rules.for_file = [](std::string_view name) {
    return FileHeaders{"text/x-test", {{"X-File", std::string(name)}}};
  };
  return rules;
}

class SiteServerTest : public ::testing::Test {
 protected:
  // "secret" is written beside the served directory, one level up, so a followed link or a ".."
  // that got through would find a real file to leak.
  SiteServerTest() {
    fs::create_directory(Site());
    testing_support::WriteFile(Site() / "index.html", "the page");
    testing_support::WriteFile(Site() / "file.txt", "a file");
    testing_support::WriteFile(scratch_.Path() / "secret", "not for the web");
  }
  fs::path Site() const { return scratch_.Path() / "site"; }

  testing_support::ScratchDirectory scratch_;
};

TEST_F(SiteServerTest, AnswersTheDirectorysFilesWithTheRulesHeadersAndNothingElse) {
  // Both links resolve, the second from the link's own directory, so a 404 means that links are
  // refused and not that the target is missing.
  fs::create_symlink(scratch_.Path() / "secret", Site() / "outside");
  fs::create_symlink("file.txt", Site() / "inside");
  fs::create_directory(Site() / "sub");
  testing_support::WriteFile(Site() / "sub" / "deeper", "deeper");
  // This must succeed: without the pipe, the 404 for "/pipe" below would be that of a missing file
  // and prove nothing.
  ASSERT_EQ(mkfifo((Site() / "pipe").c_str(), 0600), 0);

  // Port 0 lets the system pick a free port, which Port() then gives, so tests running side by
  // side do not collide.
  SiteServer server("127.0.0.1", 0, TestRules());
  ASSERT_GT(server.Port(), 0);
  server.Serve(Site());
  httplib::Client client("127.0.0.1", server.Port());

  const httplib::Result page = client.Get("/");
  // A Result without an answer is false and must not be dereferenced, so this check ends the test
  // first.
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "the page");
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/x-test");
  EXPECT_EQ(page->get_header_value("X-File"), "index.html");
  EXPECT_EQ(page->get_header_value("X-Every"), "yes");
  const httplib::Result head = client.Head("/file.txt");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  // "a file" has 6 bytes: a HEAD answer states the length of the body it does not carry.
  EXPECT_EQ(head->get_header_value("Content-Length"), "6");

  // A link, even one to a file inside, a pipe (which would hang a reader), a subdirectory.
  for (const std::string path : {"/outside", "/inside", "/pipe", "/sub", "/sub/deeper", "/nope",
                                 "/%2e%2e/secret", "/..%2fsecret"}) {
    const httplib::Result refused = client.Get(path);
    ASSERT_TRUE(refused) << path;
    EXPECT_EQ(refused->status, 404) << path;
    EXPECT_EQ(refused->get_header_value("X-Every"), "yes") << path;
    EXPECT_EQ(refused->body.find("not for the web"), std::string::npos) << path;
  }
}

TEST_F(SiteServerTest, AnswersFromTheDirectoryLastNamed) {
  const fs::path next = scratch_.Path() / "next";
  fs::create_directory(next);
  testing_support::WriteFile(next / "index.html", "the next page");
  SiteServer server("127.0.0.1", 0, TestRules());
  server.Serve(Site());
  httplib::Client client("127.0.0.1", server.Port());
  ASSERT_TRUE(client.Get("/"));
  EXPECT_EQ(client.Get("/")->body, "the page");
  server.Serve(next);
  EXPECT_EQ(client.Get("/")->body, "the next page");
  // file.txt exists in the first directory alone, so a 404 shows that the server does not fall
  // back to it after the second Serve.
  EXPECT_EQ(client.Get("/file.txt")->status, 404);
  server.Stop();
  EXPECT_FALSE(client.Get("/"));
}

// The constructor itself must throw, so ADD_FAILURE is reached just when it wrongly succeeds. The
// holder stays alive through the first attempt, which keeps its port taken.
TEST(SiteServer, APortInUseOrAnUnknownAddressIsSaid) {
  SiteServer holder("127.0.0.1", 0, TestRules());
  try {
    const SiteServer second("127.0.0.1", holder.Port(), TestRules());
    ADD_FAILURE() << "a second server took port " << holder.Port();
  } catch (const ListenFailure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "cannot serve on 127.0.0.1:" + std::to_string(holder.Port()) +
                  ": the port is in use; give another one, or stop what holds it");
  }
  try {
    // The ending ".invalid" is reserved and resolves nowhere, so the outcome does not depend on
    // the network.
    const SiteServer unknown("no-such-host.invalid", 8000, TestRules());
    ADD_FAILURE() << "served on an unknown address";
  } catch (const ListenFailure& failure) {
    EXPECT_TRUE(std::string(failure.what())
                    .starts_with("cannot serve on no-such-host.invalid:8000: no-such-host.invalid "
                                 "is no address of this machine"))
        << failure.what();
  }
}

}  // namespace
}  // namespace http
