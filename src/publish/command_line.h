// career-publish's command line, read with getopt_long.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "publish/publisher.h"

namespace publish {

inline constexpr std::string_view kUsage = "Usage: career-publish [OPTION]... DIR -o SITE";

enum class CommandAction { kPublish, kHelp, kVersion, kUsageError };

struct Command {
  CommandAction action = CommandAction::kPublish;
  PublishRequest request;
  std::string problem;  // for a usage error: what is wrong, in one line
};

// What the program takes from where it runs: the browser program's files without --web-dir,
// and what the terminal reading its messages takes.
struct Surroundings {
  std::filesystem::path default_web;
  pc::MessageCharset charset = pc::MessageCharset::kUtf8;
};

Command ParseCommandLine(const std::vector<std::string>& arguments,
                         const Surroundings& surroundings);

std::string HelpText();
std::string VersionText();

// The whole program: parses the command line, publishes, and gives the exit status (0 written,
// 1 nothing written, 2 usage error).
int RunCareerPublish(const std::vector<std::string>& arguments, const Surroundings& surroundings,
                     std::ostream& out, std::ostream& err);

}  // namespace publish
