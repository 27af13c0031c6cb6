// A real OpenSSH server for end-to-end tests: sshd in the foreground on 127.0.0.1 and a free
// port, with its own configuration, host key and authorized keys in a temporary directory,
// stopped (with every session it started) when the object goes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/career_fixtures.h"

namespace e2e {

inline constexpr std::string_view kSshd = "/usr/sbin/sshd";
inline constexpr std::string_view kSshClient = "/usr/bin/ssh";

struct SshServerOptions {
  // sshd_config lines after the server's own (address, port, keys, logging, the test key's
  // authorization): the configuration served, down to its ForceCommand.
  std::vector<std::string> configuration;
  // "NAME=value" for every session (sshd's SetEnv).
  std::vector<std::string> session_environment;
  // The login shell the logging-in account has in sshd's eyes, where it is not the account's
  // own: sshd then runs in a mount namespace of its own whose /etc/passwd says so.
  std::string login_shell;
};

class SshServer {
 public:
  // Why sshd cannot run on this machine at all (not installed, no privilege-separation
  // directory and no way to make one; where the account's login shell is not `login_shell`, no
  // mount namespace to give it that one), or nullopt when it can.
  static std::optional<std::string> WhyItCannotRun(const std::string& login_shell = {});

  // Starts sshd and waits until it accepts connections. Throws std::runtime_error, with sshd's
  // own messages, when it does not start.
  explicit SshServer(SshServerOptions options);
  ~SshServer();
  SshServer(const SshServer&) = delete;
  SshServer& operator=(const SshServer&) = delete;

  int Port() const { return port_; }
  const std::filesystem::path& Directory() const { return directory_.Path(); }
  // The account the test logs in as: the one running the tests.
  static std::string Account();
  // The ssh client's command line that logs in with the test key and checks the host key,
  // taking no configuration of the user's; `client_options` come before the host, and
  // `environment` ("NAME=value") is sent with the client's SetEnv, LANG=C.UTF-8 first.
  std::vector<std::string> ClientCommand(const std::vector<std::string>& client_options,
                                         const std::vector<std::string>& environment = {}) const;
  // What sshd wrote to its standard error so far.
  std::string Log() const;

 private:
  // Writes the configuration for port_ and starts sshd on it; false when the port was taken.
  bool Start();
  // The account's /etc/passwd line with the login shell given, in a file of the directory.
  void WritePasswordFile();

  TemporaryDirectory directory_;
  SshServerOptions options_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace e2e
