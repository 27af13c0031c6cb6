// The command runner of a secure session: it starts no program whatever it is asked. The menus
// never ask it in secure mode; this is the second lock, so that no code path can reach the host.
#pragma once

#include <string_view>

#include "pc/command_runner.h"

namespace host {

class RefusingCommandRunner final : public pc::CommandRunner {
 public:
  // Both end the program with error 5 (illegal function call) rather than run anything.
  void RunCommand(std::string_view command_line, pc::CommandOutput& output) override;
  void RunInteractive() override;
};

}  // namespace host
