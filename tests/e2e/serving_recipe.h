// docs/serving.md's recipe, read from the document itself: the serving tests run what the
// document tells an administrator to write, so the two cannot drift apart.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

struct ServingRecipe {
  // The sshd_config block of "4. sshd: one Match block", line by line.
  std::vector<std::string> sshd_configuration;
  // The service account's login shell, from step 3's adduser line (--shell).
  std::string login_shell;
};

// Throws std::runtime_error naming what the document no longer holds.
ServingRecipe ReadServingRecipe(const std::filesystem::path& document);

// Where the recipe's names stand on this machine.
struct ServedHere {
  std::string account;           // for the recipe's "resume"
  std::string program;           // for "career-reader"
  std::string resume_directory;  // for "/srv/resume"
};

// The recipe's configuration with this machine's names; throws where it has no Match line for
// the account or no ForceCommand that runs the program on the directory.
std::vector<std::string> AsServedHere(const ServingRecipe& recipe, const ServedHere& here);

// The ForceCommand changed: its words `from` replaced by `to` (throws where they are not there).
std::vector<std::string> WithForceCommandChanged(std::vector<std::string> configuration,
                                                 std::string_view from, std::string_view to);

}  // namespace e2e
