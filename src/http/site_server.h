// A web server for one flat directory of files, on the real network: it answers GET and HEAD for
// the directory's own regular files and nothing else, with the headers its rules give. A name
// that reaches out of the directory (a "..", a slash, a symbolic link, an absolute path) is
// answered as a missing file, so no request ever reads a file the directory does not hold.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace http {

struct Header {
  std::string name;
  std::string value;
};

// What goes out with one of the directory's files.
struct FileHeaders {
  std::string content_type;
  std::vector<Header> headers;
};

struct ServingRules {
  std::vector<Header> every_answer;  // with every answer, errors too
  std::string index;                 // the file that answers "/"
  std::function<FileHeaders(std::string_view name)> for_file;
};

// A server that could not take its address; the message names it and why.
class ListenFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "127.0.0.1:8000", "[::1]:8000": an IPv6 address in the brackets that keep its colons apart from
// the port's.
std::string HostAndPort(std::string_view host, int port);

// The directory's file a request path names: "/" is the index, "/NAME" is NAME; nothing for a
// path with a further slash, a NUL, a name "." or "..", or one starting with "." (hidden files
// are never served).
std::optional<std::string> FileNameOf(std::string_view request_path, std::string_view index);

// Making one sets SIGPIPE to be ignored for the whole process (the library does it), so a reader
// that goes away in the middle of an answer, or a closed pipe on the tool's own output, is an
// error on that write rather than the end of the process.
class SiteServer {
 public:
  // Takes `address` and `port` at once (port 0: any free one), so a port in use is told before
  // anything else is done; answers nothing until Serve names a directory.
  SiteServer(const std::string& address, int port, ServingRules rules);
  ~SiteServer();
  SiteServer(const SiteServer&) = delete;
  SiteServer& operator=(const SiteServer&) = delete;

  int Port() const;
  // Answers from `directory` from now on: requests already reading finish from the one before.
  void Serve(const std::filesystem::path& directory);
  // Stops answering and waits for the requests being answered; the destructor does it too.
  void Stop();

 private:
  struct Machine;
  std::unique_ptr<Machine> machine_;
};

}  // namespace http
