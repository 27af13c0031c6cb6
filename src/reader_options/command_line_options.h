// What the command line asks of the program: `career-reader [OPTION]... [DIR]`. Parsed once in
// main into one struct, so each new option is one field and one row of the option table. Above
// the program and the host: it reads the command line as the other tools do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/message_text.h"
#include "program/program_options.h"
#include "resume/resume_parts.h"

namespace reader_options {

enum class Action : uint8_t {
  kView,        // the screen, as ever
  kCheck,       // --check and --show: report on the files, draw nothing on the terminal
  kHelp,        // usage on standard output, status 0
  kVersion,     // name and version on standard output, status 0
  kUsageError,  // `problem` on standard error, status 2
};

struct CommandLineOptions {
  Action action = Action::kView;
  std::string directory;                   // DIR; empty for the current directory
  std::optional<resume::ResumePart> show;  // --show SECTION; implies the check
  std::string problem;                     // what a usage error prints, whole
  program::ProgramOptions program;         // what the run itself does: --secure
};

// Parses with getopt_long (GNU argument order: options and DIR in any order, "--" ends the
// options). `arguments` is argv without its terminating null. Usage errors repeat what the user
// wrote escaped for `charset`.
CommandLineOptions ParseCommandLine(const std::vector<std::string>& arguments,
                                    pc::MessageCharset charset);

std::string_view HelpText();
std::string VersionText();
// The line that follows a run-time error in one of the resume's files: how to see every problem
// at once. `directory` is DIR as given, quoted for the shell where it needs to be.
std::string CheckSuggestion(std::string_view directory, pc::MessageCharset charset);

}  // namespace reader_options
