// career-publish's command line, read with getopt_long.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "publish/preview.h"
#include "publish/publisher.h"
#include "publish/site_size.h"

namespace publish {

inline constexpr std::string_view kUsage =
    "Usage: career-publish [OPTION]... DIR -o SITE\n"
    "  or:  career-publish [OPTION]... --serve [ADDRESS:]PORT DIR";

// The port the summary of a publication suggests serving a preview on.
inline constexpr int kSuggestedPort = 8000;

enum class CommandAction { kPublish, kServe, kHelp, kVersion, kUsageError };

struct Command {
  CommandAction action = CommandAction::kPublish;
  PublishRequest request;
  ServeAddress serve;   // for kServe
  std::string problem;  // for a usage error: what is wrong, in one line
};

// What the program takes from where it runs: the web program's files without --web-dir,
// and what the terminal reading its messages takes.
struct Surroundings {
  std::filesystem::path default_web;
  pc::MessageCharset charset = pc::MessageCharset::kUtf8;
};

Command ParseCommandLine(const std::vector<std::string>& arguments,
                         const Surroundings& surroundings);

std::string HelpText();
std::string VersionText();

// The one line a publication ends with on standard output: what was written where, its size,
// and the command that serves a preview of it.
std::string SummaryLine(const Command& command, const SiteSize& size,
                        const Surroundings& surroundings);

// The whole program: parses the command line, publishes (and prints the summary) or serves a
// preview, and gives the exit status (0 written, 1 nothing written, 2 usage error).
int RunCareerPublish(const std::vector<std::string>& arguments, const Surroundings& surroundings,
                     std::ostream& out, std::ostream& err);

}  // namespace publish
