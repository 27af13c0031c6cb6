// career-publish --serve as a job seeker runs it: the built tool in a process of its own,
// asked by a real HTTP client on 127.0.0.1 for the site's files and their headers, and by a raw
// socket for paths outside the site; a change to the resume published again with the reload
// file's version moving on; each ending signal removing the temporary site; and the ways it
// refuses to start.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/career_fixtures.h"
#include "support/fake_web_directory.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

constexpr std::chrono::seconds kDeadline{20};

// Whether `condition` held before the deadline, asked every few milliseconds.
bool Eventually(const std::function<bool()>& condition) {
  const auto until = std::chrono::steady_clock::now() + kDeadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

enum class Output { kFile, kPipe };

// The text between `before` and the next `after` in `text`; empty where there is none. (No
// std::regex: g++ 12 warns of its own code at -O1.)
std::string Between(std::string_view text, std::string_view before, std::string_view after) {
  const size_t start = text.find(before);
  if (start == std::string_view::npos) return "";
  const size_t end = text.find(after, start + before.size());
  if (end == std::string_view::npos) return "";
  return std::string(text.substr(start + before.size(), end - start - before.size()));
}

// The port of the address a line names, if it names one on 127.0.0.1.
std::optional<int> PortIn(std::string_view line) {
  const std::string digits = Between(line, "http://127.0.0.1:", "/");
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(digits);
}

// The tool started in `directory` with its temporary directory there too (tmp/), its standard
// error in a file and its standard output in one too or in a pipe, and the ending signals as a
// shell leaves them for a command in the foreground.
class Publisher {
 public:
  Publisher(const fs::path& directory, const std::vector<std::string>& arguments,
            Output output = Output::kFile)
      : directory_(directory) {
    fs::create_directories(Temporary());
    // Gone before the child starts, so nothing a run before left is read as this one's.
    fs::remove(directory / "out");
    fs::remove(directory / "err");
    int out_pipe[2] = {-1, -1};
    // Close-on-exec, so the tool holds no reading end of its own output.
    if (output == Output::kPipe && pipe2(out_pipe, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(directory.c_str()) != 0) _exit(126);
      const int null = open("/dev/null", O_RDONLY);
      const int out =
          output == Output::kPipe ? out_pipe[1] : open("out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open("err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(null, STDIN_FILENO);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      setenv("TMPDIR", "tmp", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        ::signal(signal, SIG_DFL);
      std::vector<std::string> words = {CAREER_PUBLISH_BINARY};
      words.insert(words.end(), arguments.begin(), arguments.end());
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (output == Output::kPipe) {
      close(out_pipe[1]);
      out_pipe_ = out_pipe[0];
    }
  }
  ~Publisher() {
    CloseOut();
    if (!status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Publisher(const Publisher&) = delete;
  Publisher& operator=(const Publisher&) = delete;

  std::string Out() const { return ReadFile(directory_ / "out"); }
  // With Output::kPipe: the first line it writes, then the reading end closed, as `head -1`
  // leaves a pipe.
  std::string FirstLineThenClose() {
    std::string line;
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    char c = 0;
    while (std::chrono::steady_clock::now() < until && !line.ends_with('\n')) {
      pollfd ready{out_pipe_, POLLIN, 0};
      if (poll(&ready, 1, 100) == 1 && read(out_pipe_, &c, 1) == 1) line.push_back(c);
      if (ready.revents & POLLHUP && !(ready.revents & POLLIN)) break;
    }
    CloseOut();
    return line;
  }
  void CloseOut() {
    if (out_pipe_ >= 0) close(out_pipe_);
    out_pipe_ = -1;
  }
  std::string Err() const { return ReadFile(directory_ / "err"); }
  fs::path Temporary() const { return directory_ / "tmp"; }
  void Signal(int signal) const { kill(pid_, signal); }

  // The port it says it serves on, once it says so.
  std::optional<int> Port() const {
    if (!Eventually([&] {
          const std::string now = Out();
          return now.find("; Ctrl-C stops\n") != std::string::npos || Ended();
        }))
      return std::nullopt;
    return PortIn(Out());
  }

  // The wait status once it has ended; nothing while it runs.
  std::optional<int> Status() const {
    if (!status_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    }
    return status_;
  }
  bool Ended() const { return Status().has_value(); }
  std::optional<int> EndStatus() const {
    Eventually([&] { return Ended(); });
    return Status();
  }

 private:
  fs::path directory_;
  pid_t pid_ = -1;
  int out_pipe_ = -1;
  mutable std::optional<int> status_;
};

// The answer to one request sent as written, byte for byte: no client tidies its path first.
std::string RawAnswer(int port, std::string_view target) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const timeval timeout{10, 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string answer;
  if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    const std::string request =
        "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (send(socket, request.data(), request.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      for (ssize_t got; (got = recv(socket, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(got));
    }
  }
  close(socket);
  return answer;
}

class PreviewEndToEnd : public ::testing::Test {
 protected:
  PreviewEndToEnd() {
    fs::create_directory(Resume());
    CopySampleResume(Resume());
    testing_support::MakeFakeWebDirectory(scratch_.Path() / "web");
  }

  fs::path Resume() const { return scratch_.Path() / "cv"; }
  std::vector<std::string> Serve(std::string port = "0") const {
    return {"--serve", std::move(port), "--web-dir=" + (scratch_.Path() / "web").string(), "cv"};
  }
  std::vector<fs::path> Leftovers(const Publisher& publisher) const {
    std::vector<fs::path> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(publisher.Temporary()))
      left.push_back(entry.path());
    return left;
  }

  TemporaryDirectory scratch_;
};

TEST_F(PreviewEndToEnd, ServesThePreviewWithTheSitesHeaders) {
  const Publisher publisher(scratch_.Path(), Serve());
  const std::optional<int> port = publisher.Port();
  ASSERT_TRUE(port) << publisher.Out() << publisher.Err();
  const std::string said = publisher.Out();
  EXPECT_TRUE(said.starts_with(
      "career-publish: serving cv at http://127.0.0.1:" + std::to_string(*port) + "/ ("))
      << said;
  EXPECT_TRUE(said.ends_with(" gzipped); Ctrl-C stops\n")) << said;
  EXPECT_NE(said.find(" files, "), std::string::npos) << said;
  EXPECT_NE(said.find(" KiB; a first visit transfers "), std::string::npos) << said;
  EXPECT_EQ(publisher.Err(), "");

  httplib::Client client("127.0.0.1", *port);
  const httplib::Result page = client.Get("/");
  ASSERT_TRUE(page);
  const std::string script = "career-reader." + Between(page->body, "src=\"career-reader.", "\"");
  const std::string program = Between(page->body, "data-wasm=\"", "\"");
  ASSERT_TRUE(script.starts_with("career-reader.") && script.ends_with(".js")) << page->body;
  ASSERT_TRUE(program.starts_with("career-reader.") && program.ends_with(".wasm")) << page->body;
  EXPECT_NE(page->body.find("<title>Applicant Name</title>"), std::string::npos);
  EXPECT_NE(page->body.find("<script src=\"reload.js\" data-version=\"1\" defer></script>"),
            std::string::npos);

  constexpr std::string_view kKept = "public, max-age=31536000, immutable";
  struct Case {
    std::string path;
    std::string_view type;
    std::string_view cache;
  };
  const std::vector<Case> cases = {
      {"/", "text/html; charset=utf-8", "no-cache"},
      {"/index.html", "text/html; charset=utf-8", "no-cache"},
      {"/" + script, "text/javascript; charset=utf-8", kKept},
      {"/" + program, "application/wasm", kKept},
      {"/career-reader.css", "text/css; charset=utf-8", "no-cache"},
      {"/vga-9x16.png", "image/png", "no-cache"},
      {"/resume.json", "application/json", "no-cache"},
      {"/asc%24.dat", "application/octet-stream", "no-cache"},
      {"/reload.js", "text/javascript; charset=utf-8", "no-cache"},
      {"/reload-version.txt", "text/plain; charset=utf-8", "no-cache"},
  };
  for (const Case& c : cases) {
    const httplib::Result answer = client.Get(c.path);
    ASSERT_TRUE(answer) << c.path;
    EXPECT_EQ(answer->status, 200) << c.path;
    EXPECT_EQ(answer->get_header_value("Content-Type"), c.type) << c.path;
    EXPECT_EQ(answer->get_header_value("Cache-Control"), c.cache) << c.path;
    EXPECT_EQ(answer->get_header_value("Content-Security-Policy"),
              "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'")
        << c.path;
    EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff") << c.path;
  }
  EXPECT_EQ(ReadFile(Resume() / "asc$.dat").substr(0, 20),
            client.Get("/asc%24.dat")->body.substr(0, 20));
  EXPECT_EQ(client.Get("/reload-version.txt")->body, "1\n");
  // The page goes compressed to a browser that takes gzip.
  const httplib::Result zipped = client.Get("/", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(zipped);
  EXPECT_EQ(zipped->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(zipped->body, page->body);
}

TEST_F(PreviewEndToEnd, NoPathReachesAFileOutsideTheSite) {
  testing_support::WriteFile(scratch_.Path() / "secret.txt", "TOP SECRET");
  const std::string absolute = (scratch_.Path() / "secret.txt").string();
  const Publisher publisher(scratch_.Path(), Serve());
  const std::optional<int> port = publisher.Port();
  ASSERT_TRUE(port) << publisher.Out() << publisher.Err();
  ASSERT_EQ(Leftovers(publisher).size(), 1u);
  // The served version's directory sits among the preview's; the site is tmp/X/1, the resume
  // tmp/../cv, the secret tmp/../secret.txt.
  const std::vector<std::string> targets = {
      "/../secret.txt",
      "/../../../secret.txt",
      "/%2e%2e/%2e%2e/%2e%2e/secret.txt",
      "/..%2f..%2f..%2fsecret.txt",
      "/%2e%2e%2f%2e%2e%2f%2e%2e%2fsecret.txt",
      "/..\\..\\..\\secret.txt",
      "/" + absolute,
      "/%2f" + absolute.substr(1),
      absolute,
      "http://127.0.0.1/../../../secret.txt",
      "/../../../cv/resume$.per",
      "/../1/index.html",
      "/.",
      "/..",
      "/asc$.dat%00.png",
  };
  for (const std::string& target : targets) {
    const std::string answer = RawAnswer(*port, target);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 404 ") || answer.starts_with("HTTP/1.1 400 "))
        << target << "\n"
        << answer;
    EXPECT_EQ(answer.find("TOP SECRET"), std::string::npos) << target;
    EXPECT_EQ(answer.find("Applicant"), std::string::npos) << target;
  }
  EXPECT_TRUE(RawAnswer(*port, "/resume.json").starts_with("HTTP/1.1 200 "));
}

TEST_F(PreviewEndToEnd, AChangeIsPublishedAgainAndTheReloadFilesVersionMovesOn) {
  const Publisher publisher(scratch_.Path(), Serve());
  const std::optional<int> port = publisher.Port();
  ASSERT_TRUE(port) << publisher.Out() << publisher.Err();
  httplib::Client client("127.0.0.1", *port);
  const auto version = [&] {
    const httplib::Result answer = client.Get("/reload-version.txt");
    return answer ? answer->body : std::string("(no answer)");
  };
  ASSERT_EQ(version(), "1\n");

  WriteFile(Resume(), "resume$.per", "New Name\r\nS\r\nC\r\nST\r\nP\r\nH\r\nW\r\n");
  ASSERT_TRUE(Eventually([&] { return version() == "2\n"; })) << version() << publisher.Err();
  const std::string page = client.Get("/")->body;
  EXPECT_NE(page.find("<title>New Name</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("data-version=\"2\""), std::string::npos) << page;
  EXPECT_TRUE(Eventually([&] {
    return publisher.Out().find("career-publish: cv changed: published again (") !=
           std::string::npos;
  })) << publisher.Out();

  // A change that breaks the resume is told, and the last good version stays served.
  fs::rename(Resume() / "resume$.ref", scratch_.Path() / "resume$.ref");
  ASSERT_TRUE(Eventually([&] {
    return publisher.Err().find(
               "career-publish: cv changed, but nothing was published; still "
               "serving the last version\n") != std::string::npos;
  })) << publisher.Err();
  EXPECT_NE(publisher.Err().find("resume$.ref: error: file not found"), std::string::npos)
      << publisher.Err();
  EXPECT_EQ(version(), "2\n");
  EXPECT_NE(client.Get("/")->body.find("<title>New Name</title>"), std::string::npos);

  fs::rename(scratch_.Path() / "resume$.ref", Resume() / "resume$.ref");
  EXPECT_TRUE(Eventually([&] { return version() == "3\n"; })) << version() << publisher.Err();
  // Only the version served and the one before it are kept.
  ASSERT_EQ(Leftovers(publisher).size(), 1u);
  std::vector<std::string> versions;
  EXPECT_TRUE(Eventually([&] {
    versions.clear();
    for (const fs::directory_entry& entry : fs::directory_iterator(Leftovers(publisher).front()))
      versions.push_back(entry.path().filename().string());
    std::sort(versions.begin(), versions.end());
    return versions == std::vector<std::string>{"2", "3"};
  })) << testing::PrintToString(versions);
}

TEST_F(PreviewEndToEnd, EachEndingSignalStopsItAndRemovesTheTemporarySite) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const Publisher publisher(scratch_.Path(), Serve());
    const std::optional<int> port = publisher.Port();
    ASSERT_TRUE(port) << publisher.Out() << publisher.Err();
    ASSERT_EQ(Leftovers(publisher).size(), 1u);
    httplib::Client client("127.0.0.1", *port);
    ASSERT_TRUE(client.Get("/"));

    publisher.Signal(signal);
    const std::optional<int> status = publisher.EndStatus();
    ASSERT_TRUE(status) << "still running after signal " << signal;
    // It ends as the signal ends a program, so a shell or script sees what stopped it.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << signal;
    EXPECT_TRUE(Leftovers(publisher).empty()) << signal;
    EXPECT_TRUE(
        publisher.Out().ends_with("career-publish: stopped serving cv; its preview is "
                                  "removed\n"))
        << publisher.Out();
    EXPECT_EQ(publisher.Err(), "");
    EXPECT_FALSE(httplib::Client("127.0.0.1", *port).Get("/")) << signal;
  }
}

// A reader of its output that has gone (`career-publish --serve 0 cv | head -1`) leaves the
// next line without a reader: the preview goes on, and still cleans up when stopped.
TEST_F(PreviewEndToEnd, OutputNobodyReadsNeitherStopsNorStrandsThePreview) {
  Publisher publisher(scratch_.Path(), Serve(), Output::kPipe);
  const std::string line = publisher.FirstLineThenClose();
  const std::optional<int> port = PortIn(line);
  ASSERT_TRUE(port) << line;
  httplib::Client client("127.0.0.1", *port);
  WriteFile(Resume(), "resume$.per", "New Name\r\nS\r\nC\r\nST\r\nP\r\nH\r\nW\r\n");
  ASSERT_TRUE(Eventually([&] {
    const httplib::Result answer = client.Get("/reload-version.txt");
    return answer && answer->body == "2\n";
  }));
  WriteFile(Resume(), "resume$.per", "Third Name\r\nS\r\nC\r\nST\r\nP\r\nH\r\nW\r\n");
  ASSERT_TRUE(Eventually([&] {
    const httplib::Result answer = client.Get("/reload-version.txt");
    return answer && answer->body == "3\n";
  })) << publisher.Err();
  EXPECT_FALSE(publisher.Ended());
  publisher.Signal(SIGTERM);
  const std::optional<int> status = publisher.EndStatus();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
  EXPECT_TRUE(Leftovers(publisher).empty());
}

TEST_F(PreviewEndToEnd, APortInUseOrAResumeWithAnErrorServesNothingAndLeavesNothing) {
  const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(holder, 1), 0);
  socklen_t length = sizeof address;
  getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string held = std::to_string(ntohs(address.sin_port));
  {
    const Publisher publisher(scratch_.Path(), Serve(held));
    const std::optional<int> status = publisher.EndStatus();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
    EXPECT_EQ(publisher.Err(), "career-publish: error: cannot serve on 127.0.0.1:" + held +
                                   ": the port is in use; give another one, or stop what holds "
                                   "it\n");
    EXPECT_EQ(publisher.Out(), "");
    EXPECT_TRUE(Leftovers(publisher).empty());
  }
  close(holder);

  fs::remove(Resume() / "resume$.ref");
  const Publisher publisher(scratch_.Path(), Serve());
  const std::optional<int> status = publisher.EndStatus();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
  EXPECT_NE(publisher.Err().find("cv/resume$.ref: error: file not found"), std::string::npos)
      << publisher.Err();
  EXPECT_TRUE(
      publisher.Err().ends_with("career-publish: error: nothing to serve until cv "
                                "publishes\n"))
      << publisher.Err();
  EXPECT_EQ(publisher.Out(), "");
  EXPECT_TRUE(Leftovers(publisher).empty());
}

}  // namespace
}  // namespace e2e
