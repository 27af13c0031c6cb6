// sshd runs in a process group of its own, so stopping it also ends any session process it
// forked; the test waits for the listener so that no server outlives its test.
#include "e2e/ssh_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

constexpr const char* kPrivilegeSeparationDirectory = "/run/sshd";
constexpr std::chrono::seconds kStartDeadline{10};

std::string Contents(const std::filesystem::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A port the kernel has just handed out and taken back; sshd binds it a moment later.
int FreeLoopbackPort() {
  const int socket_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (socket_fd < 0 ||
      bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (socket_fd >= 0) close(socket_fd);
    throw std::runtime_error(std::string("no free port on 127.0.0.1: ") + std::strerror(errno));
  }
  close(socket_fd);
  return ntohs(address.sin_port);
}

bool Accepts(int port) {
  const int socket_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Loopback(port);
  const bool connected =
      connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(socket_fd);
  return connected;
}

void RunQuietly(const std::vector<std::string>& command) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("failed: " + command.front());
}

std::string UserName() {
  const passwd* entry = getpwuid(geteuid());
  return entry != nullptr ? entry->pw_name : "root";
}

}  // namespace

std::optional<std::string> SshServer::WhyItCannotRun() {
  if (access(std::string(kSshd).c_str(), X_OK) != 0 ||
      access(std::string(kSshClient).c_str(), X_OK) != 0)
    return "OpenSSH's sshd and ssh are not installed (scripts/install-dependencies.sh --tests)";
  struct stat status {};
  if (stat(kPrivilegeSeparationDirectory, &status) != 0 &&
      mkdir(kPrivilegeSeparationDirectory, 0755) != 0 && errno != EEXIST)
    return std::string("sshd needs ") + kPrivilegeSeparationDirectory +
           " and it cannot be made: " + std::strerror(errno);
  return std::nullopt;
}

SshServer::SshServer(std::string_view force_command,
                     const std::vector<std::string>& extra_configuration) {
  const std::filesystem::path& dir = directory_.Path();
  const std::string keygen = "/usr/bin/ssh-keygen";
  RunQuietly({keygen, "-q", "-t", "ed25519", "-N", "", "-f", (dir / "host_key").string()});
  RunQuietly({keygen, "-q", "-t", "ed25519", "-N", "", "-f", (dir / "client_key").string()});
  std::filesystem::copy_file(dir / "client_key.pub", dir / "authorized_keys");
  // Another test may take the port between our choosing it and sshd binding it; then sshd
  // ends at once and a new port is tried.
  for (int attempt = 1;; ++attempt) {
    port_ = FreeLoopbackPort();
    if (Start(force_command, extra_configuration)) return;
    if (attempt == 3) throw std::runtime_error("sshd found its port taken three times: " + Log());
  }
}

bool SshServer::Start(std::string_view force_command,
                      const std::vector<std::string>& extra_configuration) {
  const std::filesystem::path& dir = directory_.Path();
  {
    std::ifstream host_key(dir / "host_key.pub");
    std::string type, key;
    host_key >> type >> key;
    std::ofstream(dir / "known_hosts")
        << "[127.0.0.1]:" << port_ << " " << type << " " << key << "\n";
  }
  {
    std::ofstream config(dir / "sshd_config");
    config << "ListenAddress 127.0.0.1\n"
           << "Port " << port_ << "\n"
           << "HostKey " << (dir / "host_key").string() << "\n"
           << "PidFile none\n"
           << "AuthorizedKeysFile " << (dir / "authorized_keys").string()
           << "\n"
           // The key files lie under the system's temporary directory, open to all.
           << "StrictModes no\n"
           << "UsePAM no\n"
           << "PasswordAuthentication no\n"
           << "KbdInteractiveAuthentication no\n"
           << "PermitRootLogin prohibit-password\n"
           << "PermitTTY yes\n"
           << "DisableForwarding yes\n"
           << "PermitUserEnvironment no\n"
           << "ClientAliveInterval 15\n"
           << "ClientAliveCountMax 2\n"
           << "LogLevel ERROR\n";
    for (const std::string& line : extra_configuration) config << line << "\n";
    config << "ForceCommand " << force_command << "\n";
  }
  const std::string log = (dir / "sshd.log").string();
  const std::string config = (dir / "sshd_config").string();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid_ == 0) {
    setpgid(0, 0);
    const int null_fd = open("/dev/null", O_RDWR);
    const int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null_fd, STDIN_FILENO);
    dup2(log_fd, STDOUT_FILENO);
    dup2(log_fd, STDERR_FILENO);
    const std::string sshd(kSshd);
    execl(sshd.c_str(), sshd.c_str(), "-D", "-e", "-f", config.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid_, pid_);
  const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
  while (!Accepts(port_)) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      if (Log().find("Address already in use") != std::string::npos) return false;
      throw std::runtime_error("sshd ended at start: " + Log());
    }
    if (std::chrono::steady_clock::now() > deadline) {
      // The destructor does not run for a constructor that throws, so stop it here.
      kill(-pid_, SIGTERM);
      waitpid(pid_, &status, 0);
      pid_ = -1;
      throw std::runtime_error("sshd never listened: " + Log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

SshServer::~SshServer() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::vector<std::string> SshServer::ClientCommand(
    const std::vector<std::string>& client_options) const {
  const std::filesystem::path& dir = directory_.Path();
  std::vector<std::string> command = {std::string(kSshClient),
                                      "-F",
                                      "/dev/null",
                                      "-o",
                                      "BatchMode=yes",
                                      "-o",
                                      "StrictHostKeyChecking=yes",
                                      "-o",
                                      "UserKnownHostsFile=" + (dir / "known_hosts").string(),
                                      "-o",
                                      "LogLevel=ERROR",
                                      "-i",
                                      (dir / "client_key").string(),
                                      "-p",
                                      std::to_string(port_)};
  command.insert(command.end(), client_options.begin(), client_options.end());
  command.push_back(UserName() + "@127.0.0.1");
  return command;
}

std::string SshServer::Log() const {
  return Contents(directory_.Path() / "sshd.log");
}

}  // namespace e2e
