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

class SshServer {
 public:
  // Why sshd cannot run on this machine at all (not installed, no privilege-separation
  // directory and no way to make one), or nullopt when it can.
  static std::optional<std::string> WhyItCannotRun();

  // Starts sshd with `force_command` as its ForceCommand for every login and
  // `extra_configuration` lines after the rest; waits until it accepts connections.
  // Throws std::runtime_error, with sshd's own messages, when it does not start.
  explicit SshServer(std::string_view force_command,
                     const std::vector<std::string>& extra_configuration = {});
  ~SshServer();
  SshServer(const SshServer&) = delete;
  SshServer& operator=(const SshServer&) = delete;

  int Port() const { return port_; }
  const std::filesystem::path& Directory() const { return directory_.Path(); }
  // The ssh client's command line that logs in with the test key and checks the host key,
  // taking no configuration of the user's; `client_options` come before the host.
  std::vector<std::string> ClientCommand(const std::vector<std::string>& client_options) const;
  // What sshd wrote to its standard error so far.
  std::string Log() const;

 private:
  // Writes the configuration for port_ and starts sshd on it; false when the port was taken.
  bool Start(std::string_view force_command, const std::vector<std::string>& extra_configuration);

  TemporaryDirectory directory_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace e2e
