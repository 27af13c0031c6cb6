#include "publish/command_line.h"

#include <getopt.h>

#include <array>

namespace publish {
namespace {

enum LongOnly : int { kForce = 256, kWebDir };

constexpr std::array<option, 6> kOptions = {{
    {"output", required_argument, nullptr, 'o'},
    {"force", no_argument, nullptr, kForce},
    {"web-dir", required_argument, nullptr, kWebDir},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
}};

Command UsageError(std::string problem) {
  Command command;
  command.Action = CommandAction::UsageError;
  command.Problem = std::move(problem);
  return command;
}

// The option getopt_long stopped on: a short one by its letter, a long one as written.
std::string Offending(char** argv) {
  if (optopt > 0 && optopt < kForce) return std::string("-") + static_cast<char>(optopt);
  return argv[optind - 1];
}

}  // namespace

Command ParseCommandLine(const std::vector<std::string>& arguments,
                         const Surroundings& surroundings) {
  std::vector<std::string> storage = arguments;
  std::vector<char*> argv;
  argv.reserve(storage.size() + 1);
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(storage.size());

  Command command;
  command.Request.WebDirectory = surroundings.DefaultWeb;
  command.Request.Charset = surroundings.Charset;
  optind = 0;  // getopt's own state: start afresh on every parse
  opterr = 0;
  bool output_given = false;
  for (;;) {
    const int got = getopt_long(argc, argv.data(), ":o:hV", kOptions.data(), nullptr);
    if (got == -1) break;
    switch (got) {
      case 'o':
        if (*optarg == '\0') return UsageError("-o needs a directory name, not an empty one");
        command.Request.Site = optarg;
        output_given = true;
        break;
      case kForce:
        command.Request.Force = true;
        break;
      case kWebDir:
        command.Request.WebDirectory = optarg;
        break;
      case 'h':
        command.Action = CommandAction::Help;
        return command;
      case 'V':
        command.Action = CommandAction::Version;
        return command;
      case ':':
        return UsageError("option '" + Offending(argv.data()) + "' needs an argument");
      default:
        return UsageError("unknown option '" + Offending(argv.data()) + "'");
    }
  }
  // getopt_long moves the operands behind the options, so -o may come before or after DIR.
  std::vector<std::string> operands;
  for (int i = optind; i < argc; ++i) operands.emplace_back(argv[i]);
  if (operands.empty()) return UsageError("no resume directory given");
  if (operands.size() > 1) return UsageError("more than one resume directory given");
  if (!output_given) return UsageError("no site directory given (-o SITE)");
  command.Request.Resume = operands.front();
  return command;
}

std::string HelpText() {
  return std::string(kUsage) +
         "\n"
         "Writes the resume in DIR as a web site in SITE: the page, the program that shows\n"
         "the resume in the reader's browser, its font, and the resume's files. Any static\n"
         "web host can serve SITE as it is.\n"
         "\n"
         "  -o, --output=SITE  write the site into SITE, a directory made for it\n"
         "      --force        replace SITE when it holds a site written before\n"
         "      --web-dir=DIR  take the browser program from DIR (default: where it was\n"
         "                     built or installed)\n"
         "  -h, --help         show this help and exit\n"
         "  -V, --version      show the name and version and exit\n"
         "\n"
         "DIR is checked as career-reader --check checks it, and published only without\n"
         "errors; the findings are printed on standard error. Exit status: 0 when the site\n"
         "was written, 1 when nothing was written, 2 for a usage error.\n";
}

std::string VersionText() {
  return "career-publish " CAREER_VERSION "\n";
}

int RunCareerPublish(const std::vector<std::string>& arguments, const Surroundings& surroundings,
                     std::ostream& out, std::ostream& err) {
  const Command command = ParseCommandLine(arguments, surroundings);
  switch (command.Action) {
    case CommandAction::Help:
      out << HelpText();
      return 0;
    case CommandAction::Version:
      out << VersionText();
      return 0;
    case CommandAction::UsageError:
      err << "career-publish: " << pc::EscapedForMessage(command.Problem, surroundings.Charset)
          << "\n"
          << kUsage << "\n"
          << "Try 'career-publish --help' for more information.\n";
      return 2;
    case CommandAction::Publish:
      break;
  }
  return static_cast<int>(RunPublish(command.Request, err));
}

}  // namespace publish
