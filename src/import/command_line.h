// career-import's command line, read with getopt_long.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "import/importer.h"

namespace import_resume {

inline constexpr std::string_view kUsage =
    "Usage: career-import RESUME.json [-o DIR] [--force] [--months] "
    "[--second-contact=email|phone|url|none] [--code-page-437]";

enum class CommandAction { kImport, kHelp, kVersion, kUsageError };

struct Command {
  CommandAction action = CommandAction::kImport;
  ImportRequest request;
  std::string problem;  // for a usage error: what is wrong, in one line
};

Command ParseCommandLine(const std::vector<std::string>& arguments);

// The help text for -h and --help.
std::string HelpText();

// "career-import 1.0.0", for --version.
std::string VersionText();

// The whole program: parses the command line, imports, and gives the exit status (0 written,
// 1 nothing written, 2 usage error). Messages are written in `charset`, the locale's.
int RunCareerImport(const std::vector<std::string>& arguments, const Verifier& verify,
                    std::ostream& out, std::ostream& err,
                    pc::MessageCharset charset = pc::MessageCharset::kUtf8);

}  // namespace import_resume
