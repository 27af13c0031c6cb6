#include "http/site_server.h"

#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace http {
namespace {

namespace fs = std::filesystem;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// The whole of a regular file, opened without following a symbolic link in its last name and
// without waiting on a pipe or a device that stands there instead.
std::optional<std::string> ReadRegularFile(const fs::path& path) {
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
    return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(file.Get(), buffer, sizeof buffer);
    if (got == 0) return bytes;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

httplib::Headers LibraryHeaders(const std::vector<Header>& headers) {
  httplib::Headers converted;
  for (const Header& header : headers) converted.emplace(header.name, header.value);
  return converted;
}

// Every signal but the faults a thread raises on itself: the server's threads take none, so the
// signals that end the program reach the thread that waits for them.
sigset_t SignalsTheServerHolds() {
  sigset_t held;
  sigfillset(&held);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP})
    sigdelset(&held, fault);
  return held;
}

// Why `address` names no address to listen on, or nothing when it names one.
std::optional<std::string> UnknownAddress(const std::string& address) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const int error = getaddrinfo(address.c_str(), nullptr, &hints, &found);
  if (error == 0) {
    freeaddrinfo(found);
    return std::nullopt;
  }
  return std::string(gai_strerror(error));
}

}  // namespace

std::string HostAndPort(std::string_view host, int port) {
  const std::string shown =
      host.find(':') == std::string_view::npos ? std::string(host) : "[" + std::string(host) + "]";
  return shown + ":" + std::to_string(port);
}

std::optional<std::string> FileNameOf(std::string_view request_path, std::string_view index) {
  if (request_path.empty() || request_path.front() != '/') return std::nullopt;
  const std::string_view name = request_path.substr(1);
  if (name.empty()) return std::string(index);
  if (name.front() == '.' || name.find('/') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return std::nullopt;
  return std::string(name);
}

struct SiteServer::Machine {
  explicit Machine(ServingRules given) : rules(std::move(given)) {}

  fs::path Directory() {
    const std::lock_guard lock(mutex);
    return directory;
  }

  void Answer(const httplib::Request& request, httplib::Response& response) {
    const std::optional<std::string> name = FileNameOf(request.path, rules.index);
    const fs::path from = Directory();
    std::optional<std::string> bytes;
    if (name && !from.empty()) bytes = ReadRegularFile(from / *name);
    if (!name || !bytes) {
      response.status = 404;
      response.set_content("Not found\n", "text/plain; charset=utf-8");
      return;
    }
    const FileHeaders headers = rules.for_file(*name);
    for (const Header& header : headers.headers) response.set_header(header.name, header.value);
    response.set_header("Content-Type", headers.content_type);
    response.body = std::move(*bytes);
  }

  const ServingRules rules;
  httplib::Server server;
  int port = 0;
  std::thread listener;
  std::atomic<bool> listener_returned{false};
  std::mutex mutex;
  fs::path directory;  // under `mutex`
};

SiteServer::SiteServer(const std::string& address, int port, ServingRules rules)
    : machine_(std::make_unique<Machine>(std::move(rules))) {
  Machine& machine = *machine_;
  machine.server.set_default_headers(LibraryHeaders(machine.rules.every_answer));
  // The library's workers notice a stop only between requests, after a connection's idle wait
  // or a silent client's read has run out: kept short, so Ctrl-C ends a preview within a second
  // or two even with a browser's connections open. A browser simply connects again.
  machine.server.set_keep_alive_timeout(1);
  machine.server.set_read_timeout(2);
  // The library's own options add SO_REUSEPORT, with which a second server takes a port in use
  // without a word and the two share its requests; SO_REUSEADDR alone lets a preview start again
  // at once on the port it just left.
  machine.server.set_socket_options([](socket_t socket) {
    const int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  });
  machine.server.Get(".*",
                     [&machine](const httplib::Request& request, httplib::Response& response) {
                       machine.Answer(request, response);
                     });
  if (const std::optional<std::string> why = UnknownAddress(address))
    throw ListenFailure("cannot serve on " + HostAndPort(address, port) + ": " + address +
                        " is no address of this machine (" + *why + ")");
  errno = 0;
  if (port == 0) {
    machine.port = machine.server.bind_to_any_port(address);
  } else {
    machine.port = machine.server.bind_to_port(address, port) ? port : -1;
  }
  if (machine.port < 0) {
    const int error = errno;
    const std::string where = HostAndPort(address, port);
    if (error == EADDRINUSE)
      throw ListenFailure("cannot serve on " + where +
                          ": the port is in use; give another one, or stop what holds it");
    throw ListenFailure("cannot serve on " + where + ": " +
                        (error == 0 ? "the address cannot be taken" : std::strerror(error)));
  }
}

SiteServer::~SiteServer() {
  Stop();
}

int SiteServer::Port() const {
  return machine_->port;
}

void SiteServer::Serve(const fs::path& directory) {
  Machine& machine = *machine_;
  {
    const std::lock_guard lock(machine.mutex);
    machine.directory = directory;
  }
  if (machine.listener.joinable()) return;
  // The listener and the workers it starts inherit the mask in force when it is made.
  const sigset_t held = SignalsTheServerHolds();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &held, &before);
  machine.listener = std::thread([&machine] {
    machine.server.listen_after_bind();
    machine.listener_returned = true;
  });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void SiteServer::Stop() {
  Machine& machine = *machine_;
  if (!machine.listener.joinable()) return;
  // The library's stop does nothing before its loop has started, so wait for that first.
  while (!machine.server.is_running() && !machine.listener_returned) std::this_thread::yield();
  machine.server.stop();
  machine.listener.join();
}

}  // namespace http
