#include "import/command_line.h"

#include <getopt.h>

#include <array>

namespace import_resume {
namespace {

enum LongOnly : int { kForce = 256, kMonths, kSecondContact, kCodePage437, kVersion };

constexpr std::array<option, 8> kOptions = {{
    {"force", no_argument, nullptr, kForce},
    {"months", no_argument, nullptr, kMonths},
    {"second-contact", required_argument, nullptr, kSecondContact},
    {"code-page-437", no_argument, nullptr, kCodePage437},
    {"version", no_argument, nullptr, kVersion},
    {"output", required_argument, nullptr, 'o'},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
}};

bool ParseSecondContact(std::string_view value, SecondContact& second) {
  constexpr std::array<std::pair<std::string_view, SecondContact>, 4> kChoices = {{
      {"email", SecondContact::Email},
      {"phone", SecondContact::Phone},
      {"url", SecondContact::Url},
      {"none", SecondContact::None},
  }};
  for (const auto& [name, choice] : kChoices) {
    if (value == name) {
      second = choice;
      return true;
    }
  }
  return false;
}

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

Command ParseCommandLine(const std::vector<std::string>& arguments) {
  std::vector<std::string> storage = arguments;
  std::vector<char*> argv;
  argv.reserve(storage.size());
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(storage.size());

  Command command;
  optind = 0;  // getopt's own state: start afresh on every parse
  opterr = 0;
  for (;;) {
    const int got = getopt_long(argc, argv.data(), ":o:h", kOptions.data(), nullptr);
    if (got == -1) break;
    switch (got) {
      case 'o':
        command.Request.Directory = optarg;
        break;
      case 'h':
        command.Action = CommandAction::Help;
        return command;
      case kForce:
        command.Request.Force = true;
        break;
      case kMonths:
        command.Request.Options.Months = true;
        break;
      case kCodePage437:
        command.Request.Options.Encoding = FileEncoding::CodePage437;
        break;
      case kVersion:
        command.Action = CommandAction::Version;
        return command;
      case kSecondContact:
        if (!ParseSecondContact(optarg, command.Request.Options.Second))
          return UsageError("--second-contact takes email, phone, url or none, not '" +
                            std::string(optarg) + "'");
        break;
      case ':':
        return UsageError("option '" + Offending(argv.data()) + "' needs an argument");
      default:
        return UsageError("unknown option '" + Offending(argv.data()) + "'");
    }
  }
  // getopt_long moves the operands behind the options, so options may follow the file name.
  std::vector<std::string> operands;
  for (int i = optind; i < argc; ++i) operands.emplace_back(argv[i]);
  if (operands.empty()) return UsageError("no JSON Resume file given");
  if (operands.size() > 1) return UsageError("more than one JSON Resume file given");
  command.Request.Input = operands.front();
  return command;
}

std::string HelpText() {
  return std::string(kUsage) +
         "\n"
         "Writes the ten files of a Career Reader resume from a JSON Resume file, in UTF-8.\n"
         "\n"
         "  -o DIR                 write into DIR (default: the current directory); a missing\n"
         "                         DIR is made when its parent directory is there\n"
         "      --force            replace resume files that are already there\n"
         "      --months           show dates as \"Apr 2019\", not only the year\n"
         "      --second-contact=email|phone|url|none\n"
         "                         what the personal window shows after \"W. \" (default: "
         "email)\n"
         "      --code-page-437    write code page 437 with CR LF line ends, for a DOS program\n"
         "                         (default: UTF-8 with Unix line ends)\n"
         "  -h, --help             show this help and exit\n"
         "      --version          show the version and exit\n"
         "\n"
         "Every compromise (a character shown by a nearer form, text cut to fit a window,\n"
         "something no window has room for) is named on standard error. Exit status: 0 when\n"
         "the files were written, 1 when nothing was written, 2 for a usage error.\n";
}

std::string VersionText() {
  return "career-import " CAREER_VERSION "\n";
}

int RunCareerImport(const std::vector<std::string>& arguments, const Verifier& verify,
                    std::ostream& out, std::ostream& err, pc::MessageCharset charset) {
  const Command command = ParseCommandLine(arguments);
  switch (command.Action) {
    case CommandAction::Help:
      out << HelpText();
      return 0;
    case CommandAction::Version:
      out << VersionText();
      return 0;
    case CommandAction::UsageError:
      err << pc::EscapedForMessage("career-import: " + command.Problem, charset) << "\n"
          << kUsage << "\n";
      return 2;
    case CommandAction::Import:
      break;
  }
  return static_cast<int>(RunImport(command.Request, verify, err, charset));
}

}  // namespace import_resume
