/*
 * Turns the program's arguments into a Command and acts on it. ParseCommandLine walks the options,
 * then the operands, and gives back an import request, a call for help or the version, or a usage
 * error with its reason. RunCareerImport switches on that action: help and version go to `out`, a
 * usage error goes to `err`, and an import is handed to RunImport, whose status becomes the exit
 * status.
 */
#include "import/command_line.h"

#include <array>

#include "host/option_arguments.h"

namespace import_resume {
namespace {

// Numbering starts at 256, above any single character, so these values cannot be mistaken for 'o',
// 'h' or 'V' in the same switch.
enum LongOnly : int { kForce = 256, kMonths, kSecondContact, kCodePage437 };

// The null flag pointers make getopt_long return the last value of an entry. The entry of zeros
// ends the table and has to stay last.
constexpr std::array<option, 8> kOptions = {{
    {"force", no_argument, nullptr, kForce},
    {"months", no_argument, nullptr, kMonths},
    {"second-contact", required_argument, nullptr, kSecondContact},
    {"code-page-437", no_argument, nullptr, kCodePage437},
    {"output", required_argument, nullptr, 'o'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
}};

// Matches the whole word, in lower case. On no match, an empty value included, `second` is left as
// it was and the result is false.
bool ParseSecondContact(std::string_view value, SecondContact& second) {
  constexpr std::array<std::pair<std::string_view, SecondContact>, 4> kChoices = {{
      {"email", SecondContact::kEmail},
      {"phone", SecondContact::kPhone},
      {"url", SecondContact::kUrl},
      {"none", SecondContact::kNone},
  }};
  for (const auto& [name, choice] : kChoices) {
    if (value == name) {
      second = choice;
      return true;
    }
  }
  return false;
}

// Starts from a fresh Command, so options read before the mistake are dropped.
Command UsageError(std::string problem) {
  Command command;
  command.action = CommandAction::kUsageError;
  command.problem = std::move(problem);
  return command;
}

}  // namespace

// The first argument is the program's name. Options are taken in order, so of two -o the later one
// counts.
Command ParseCommandLine(const std::vector<std::string>& arguments) {
  host::OptionArguments argv(arguments, kOptions);

  Command command;
  for (;;) {
    const int got = argv.Next();
    if (got == host::kOptionsEnd) break;
    switch (got) {
      case 'o':
        command.request.directory = argv.Argument();
        break;
      // Returns before the operands are counted, so --help needs no input file. A wrong option
      // standing before it is still reported instead.
      case 'h':
        command.action = CommandAction::kHelp;
        return command;
      case kForce:
        command.request.force = true;
        break;
      case kMonths:
        command.request.options.months = true;
        break;
      case kCodePage437:
        command.request.options.encoding = FileEncoding::kCodePage437;
        break;
      case 'V':
        command.action = CommandAction::kVersion;
        return command;
      case kSecondContact:
        if (!ParseSecondContact(argv.Argument(), command.request.options.second))
          return UsageError("--second-contact takes email, phone, url or none, not '" +
                            std::string(argv.Argument()) + "'");
        break;
      default:
        return UsageError(argv.Problem());
    }
  }
  const std::vector<std::string> operands = argv.Operands();
  if (operands.empty()) return UsageError("no JSON Resume file given");
  if (operands.size() > 1) return UsageError("more than one JSON Resume file given");
  command.request.input = operands.front();
  return command;
}

std::string HelpText() {
  return std::string(kUsage) +
         "\n"
         "Writes the ten files of a Career Reader resume from a JSON Resume file, in UTF-8.\n"
         "\n"
         "  -o, --output=DIR       write into DIR (default: the current directory); a missing\n"
         "                         DIR is made when its parent directory is there\n"
         "      --force            replace resume files an earlier import wrote, unchanged\n"
         "      --months           show dates as \"Apr 2019\", not only the year\n"
         "      --second-contact=email|phone|url|none\n"
         "                         what the personal window shows after \"W. \" (default: "
         "email)\n"
         "      --code-page-437    write code page 437 with CR LF line ends, for a DOS program\n"
         "                         (default: UTF-8 with Unix line ends)\n"
         "  -h, --help             show this help and exit\n"
         "  -V, --version          show the name and version and exit\n"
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
  switch (command.action) {
    case CommandAction::kHelp:
      out << HelpText();
      return 0;
    case CommandAction::kVersion:
      out << VersionText();
      return 0;
    case CommandAction::kUsageError:
      // The problem can quote an argument as the user typed it, so it is escaped before it reaches
      // the terminal.
      err << host::UsageErrorText("career-import", kUsage,
                                  pc::EscapedForMessage(command.problem, charset));
      return host::kUsageErrorStatus;
    case CommandAction::kImport:
      break;
  }
  // The values of ImportStatus are the exit statuses: 0 for written, 1 for nothing written.
  return static_cast<int>(RunImport(command.request, verify, err, charset));
}

}  // namespace import_resume
