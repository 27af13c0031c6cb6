// sshd runs in a process group of its own, so stopping it also ends any session process it
// forked; the test waits for the listener so that no server outlives its test.
#include "e2e/ssh_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

// Runs a private sshd for a test and builds the ssh command that logs in to it. The constructor
// makes the keys once, then has Start write the files that name the port, fork sshd and poll until
// a connection succeeds; false from Start means the port was taken, and another is chosen. Start,
// ClientCommand and Log share files by name in the object's temporary directory. An empty
// options_.login_shell means sshd reads the system's /etc/passwd; otherwise it sees an edited
// copy, mounted after the fork.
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
  // Port 0 asks the kernel to choose; getsockname then overwrites `address` with the port it
  // chose.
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

// True once `pid` itself listens on 127.0.0.1:`port`. That something accepts there is not enough:
// on a busy machine another test's server (or anyone's) can have been handed the same port a
// moment before ours failed to bind it, and would take the connections meant for ours.
bool ListensOn(pid_t pid, int port) {
  // The kernel's table of TCP sockets: local address and port in hex, state 0A for listening,
  // and the socket's inode, which names it among the process's descriptors.
  std::array<char, 16> wanted{};
  std::snprintf(wanted.data(), wanted.size(), "%08X:%04X", htonl(INADDR_LOOPBACK), port);
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // the heading
  std::vector<std::string> sockets;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
        timeout >> inode;
    if (local == wanted.data() && state == "0A") sockets.push_back("socket:[" + inode + "]");
  }
  if (sockets.empty()) return false;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (std::find(sockets.begin(), sockets.end(), target) != sockets.end()) return true;
  }
  return false;
}

// The first word must be a path, since execv does not search PATH; if it cannot be run the child
// leaves with 127, and the parent throws as for any status but 0. Standard error is not
// redirected, so the command's complaints still show.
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

// A mount namespace of our own where `passwd` stands for /etc/passwd; errno when there is none.
int PasswordFileInNamespace(const char* passwd) {
  if (unshare(CLONE_NEWNS) != 0) return errno;
  // Private propagation, set from the root down, comes before the bind mount; otherwise that mount
  // could spread to the namespace this one was copied from.
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errno;
  if (passwd != nullptr && mount(passwd, "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
    return errno;
  return 0;
}

// Whether this process may make a mount namespace (root, with CAP_SYS_ADMIN, as the tests run);
// tried in a child so that this process keeps its own.
std::optional<std::string> WhyNoMountNamespace() {
  const pid_t pid = fork();
  // The errno travels as the exit status: 0 means it worked, and 1, EPERM, becomes "Operation not
  // permitted" in the reason returned below.
  if (pid == 0) _exit(PasswordFileInNamespace(nullptr));
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
    return "the namespace test did not run";
  if (WEXITSTATUS(status) == 0) return std::nullopt;
  return std::string("no mount namespace for sshd's own /etc/passwd: ") +
         std::strerror(WEXITSTATUS(status));
}

std::string LoginShellOf(const std::string& account) {
  const passwd* entry = getpwnam(account.c_str());
  return entry != nullptr && entry->pw_shell != nullptr ? entry->pw_shell : "";
}

// Quoted for sshd_config, whose words may be in double quotes.
std::string ConfigurationWord(const std::string& word) {
  return "\"" + word + "\"";
}

}  // namespace

std::string SshServer::Account() {
  const passwd* entry = getpwuid(geteuid());
  return entry != nullptr ? entry->pw_name : "root";
}

// Besides answering, this makes the privilege-separation directory when it is missing. The
// constructor does not, so call this first.
std::optional<std::string> SshServer::WhyItCannotRun(const std::string& login_shell) {
  if (access(std::string(kSshd).c_str(), X_OK) != 0 ||
      access(std::string(kSshClient).c_str(), X_OK) != 0)
    return "OpenSSH's sshd and ssh are not installed (scripts/install-dependencies.sh --tests)";
  struct stat status {};
  if (stat(kPrivilegeSeparationDirectory, &status) != 0 &&
      mkdir(kPrivilegeSeparationDirectory, 0755) != 0 && errno != EEXIST)
    return std::string("sshd needs ") + kPrivilegeSeparationDirectory +
           " and it cannot be made: " + std::strerror(errno);
  if (!login_shell.empty() && login_shell != LoginShellOf(Account())) return WhyNoMountNamespace();
  return std::nullopt;
}

SshServer::SshServer(SshServerOptions options) : options_(std::move(options)) {
  // The account's own shell needs no edited password file, so it counts as no request and Start
  // skips the mount.
  if (options_.login_shell == LoginShellOf(Account())) options_.login_shell.clear();
  if (!options_.login_shell.empty()) WritePasswordFile();
  const std::filesystem::path& dir = directory_.Path();
  const std::string keygen = "/usr/bin/ssh-keygen";
  RunQuietly({keygen, "-q", "-t", "ed25519", "-N", "", "-f", (dir / "host_key").string()});
  RunQuietly({keygen, "-q", "-t", "ed25519", "-N", "", "-f", (dir / "client_key").string()});
  std::filesystem::copy_file(dir / "client_key.pub", dir / "authorized_keys");
  // Another test may take the port between our choosing it and sshd binding it; then sshd
  // ends at once and a new port is tried.
  for (int attempt = 1;; ++attempt) {
    port_ = FreeLoopbackPort();
    if (Start()) return;
    if (attempt == 3) throw std::runtime_error("sshd found its port taken three times: " + Log());
  }
}

void SshServer::WritePasswordFile() {
  std::ifstream system_file("/etc/passwd");
  std::ofstream own(directory_.Path() / "passwd");
  const std::string account = Account();
  for (std::string line; std::getline(system_file, line);) {
    // The colon keeps root from matching a line for root2. With /bin/sh as the new shell,
    // root:x:0:0:root:/root:/bin/bash is cut after its last colon and becomes
    // root:x:0:0:root:/root:/bin/sh; other lines are copied unchanged.
    if (line.starts_with(account + ":"))
      line = line.substr(0, line.rfind(':') + 1) + options_.login_shell;
    own << line << "\n";
  }
}

bool SshServer::Start() {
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
           << "LogLevel ERROR\n";
    if (!options_.session_environment.empty()) {
      config << "SetEnv";
      for (const std::string& entry : options_.session_environment)
        config << " " << ConfigurationWord(entry);
      config << "\n";
    }
    for (const std::string& line : options_.configuration) config << line << "\n";
  }
  const std::string log = (dir / "sshd.log").string();
  const std::string config = (dir / "sshd_config").string();
  const std::string sshd(kSshd);
  const std::string passwd = (dir / "passwd").string();
  const bool own_passwd = !options_.login_shell.empty();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid_ == 0) {
    setpgid(0, 0);
    const int null_fd = open("/dev/null", O_RDWR);
    const int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null_fd, STDIN_FILENO);
    dup2(log_fd, STDOUT_FILENO);
    dup2(log_fd, STDERR_FILENO);
    if (own_passwd && PasswordFileInNamespace(passwd.c_str()) != 0) {
      static constexpr char kNoNamespace[] = "cannot give the account its login shell\n";
      (void)!write(STDERR_FILENO, kNoNamespace, sizeof kNoNamespace - 1);
      _exit(126);
    }
    execl(sshd.c_str(), sshd.c_str(), "-D", "-e", "-f", config.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid_, pid_);
  const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
  while (!ListensOn(pid_, port_)) {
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
  // With pid_ at -1 there is no child, and -pid_ would be 1, another process altogether.
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::vector<std::string> SshServer::ClientCommand(
    const std::vector<std::string>& client_options,
    const std::vector<std::string>& environment) const {
  // ssh too keeps just the first SetEnv, so everything goes into one option: {"A=1"} gives
  // "SetEnv=LANG=C.UTF-8 A=1". Spaces part the entries, so an entry must hold none. sshd drops
  // names that its AcceptEnv does not list.
  std::string sent = "SetEnv=LANG=C.UTF-8";
  for (const std::string& entry : environment) sent += " " + entry;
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
                                      "-o",
                                      sent,
                                      "-i",
                                      (dir / "client_key").string(),
                                      "-p",
                                      std::to_string(port_)};
  // The first value of most ssh options counts, so the -o settings above win over the caller's.
  // The host comes last because ssh takes the words after it as the remote command, which a caller
  // can append.
  command.insert(command.end(), client_options.begin(), client_options.end());
  command.push_back(Account() + "@127.0.0.1");
  return command;
}

std::string SshServer::Log() const {
  return Contents(directory_.Path() / "sshd.log");
}

}  // namespace e2e
