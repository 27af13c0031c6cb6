/*
 * Turns the arguments into one Command value and acts on it. ParseCommandLine reads the options in
 * a loop, checks the operands and the combinations once all are known, and reports a mistake as a
 * Command instead of printing it. RunCareerPublish switches on the action: help, version and usage
 * errors end there, a preview is handed to RunPreview, and a publication goes to RunPublish, whose
 * status becomes the exit status. After a written site it prints SummaryLine, which passes the
 * paths of its suggested command through PathWord.
 */
#include "publish/command_line.h"

#include <array>

#include "host/option_arguments.h"
#include "pc/command_line.h"
#include "publish/index_page.h"

namespace publish {
namespace {

// The values start at 256, above any single character, so a long-only option cannot be mistaken
// for a short one such as 'o' or 'V' in the switch of ParseCommandLine.
enum LongOnly : int { kForce = 256, kWebDir, kFollowLinks, kUrl, kServe };

// The size counts the closing row of zeros, by which getopt_long finds the end of the table. A new
// option needs a larger size here and a case in ParseCommandLine; without the case it would end as
// a usage error.
constexpr std::array<option, 9> kOptions = {{
    {"output", required_argument, nullptr, 'o'},
    {"force", no_argument, nullptr, kForce},
    {"follow-links", no_argument, nullptr, kFollowLinks},
    {"web-dir", required_argument, nullptr, kWebDir},
    {"url", required_argument, nullptr, kUrl},
    {"serve", required_argument, nullptr, kServe},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
}};

Command UsageError(std::string problem) {
  Command command;
  command.action = CommandAction::kUsageError;
  command.problem = std::move(problem);
  return command;
}

// A path as a word the shell reads back as that path, and the tool as no option: as it is when
// it holds nothing the shell would act on.
std::string PathWord(const std::filesystem::path& path) {
  constexpr std::string_view kPlain =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-+=.,/:@%";
  // A leading hyphen would make the path read as an option, so "-cv" becomes "./-cv", which names
  // the same directory.
  std::string text = path.string().starts_with('-') ? "./" + path.string() : path.string();
  // An empty path is quoted too, since left bare it would vanish from the command. A space, a
  // quote, "~" or a byte outside ASCII is not in the plain set, so a path with one of them is also
  // quoted.
  if (!text.empty() && text.find_first_not_of(kPlain) == std::string::npos) return text;
  return pc::ShellQuoted(text);
}

}  // namespace

Command ParseCommandLine(const std::vector<std::string>& arguments,
                         const Surroundings& surroundings) {
  host::OptionArguments argv(arguments, kOptions);

  Command command;
  command.request.web_directory = surroundings.default_web;
  command.request.charset = surroundings.charset;
  // These two only record that the option was seen. The options may come in any order, so whether
  // they fit together is judged after the loop.
  bool output_given = false;
  bool serve_given = false;
  for (;;) {
    const int got = argv.Next();
    if (got == host::kOptionsEnd) break;
    switch (got) {
      case 'o':
        if (argv.Argument().empty())
          return UsageError("-o needs a directory name, not an empty one");
        command.request.site = argv.Argument();
        output_given = true;
        break;
      case kForce:
        command.request.force = true;
        break;
      case kFollowLinks:
        command.request.follow_links = true;
        break;
      case kWebDir:
        command.request.web_directory = argv.Argument();
        break;
      case kUrl: {
        std::string problem;
        // SiteAddress reports a refusal through `problem`, so that string decides here and not the
        // returned address.
        command.request.site_address = SiteAddress(optarg, problem);
        if (!problem.empty()) return UsageError(problem);
        break;
      }
      case kServe: {
        const std::optional<ServeAddress> address = ParseServeAddress(argv.Argument());
        if (!address)
          return UsageError(
              "--serve takes [ADDRESS:]PORT, a port up to 65535 (an IPv6 address in "
              "brackets), not '" +
              std::string(argv.Argument()) + "'");
        command.serve = *address;
        serve_given = true;
        break;
      }
      // Help and version return at once: what follows them is not read and no DIR is required, but
      // a mistake standing before them has already ended the parse.
      case 'h':
        command.action = CommandAction::kHelp;
        return command;
      case 'V':
        command.action = CommandAction::kVersion;
        return command;
      default:
        return UsageError(argv.Problem());
    }
  }
  const std::vector<std::string> operands = argv.Operands();
  if (operands.empty()) return UsageError("no resume directory given");
  if (operands.size() > 1) return UsageError("more than one resume directory given");
  command.request.resume = operands.front();
  // Checked before the missing -o below, because a preview needs no SITE: "--serve 8000 cv" is
  // complete, while "--serve 8000 -o site cv" is refused.
  if (serve_given) {
    if (output_given || command.request.force)
      return UsageError("--serve writes a temporary site of its own; leave out -o and --force");
    command.action = CommandAction::kServe;
    return command;
  }
  if (!output_given) return UsageError("no site directory given (-o SITE)");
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
         "      --force        replace SITE when it is empty or holds only a site written\n"
         "                     before (files added to it are refused)\n"
         "      --follow-links publish a resume file that is a symbolic link, or has\n"
         "                     other names, as what it points to (refused without)\n"
         "      --serve=[ADDRESS:]PORT\n"
         "                     instead of writing SITE, serve a preview of the site at\n"
         "                     http://127.0.0.1:PORT/ (or ADDRESS) until Ctrl-C, published\n"
         "                     again whenever a file of DIR changes; PORT 0 takes any free one\n"
         "      --url=URL      the site's public address (https://...), for the page's\n"
         "                     canonical link and the address and image a shared link\n"
         "                     previews with\n"
         "      --web-dir=DIR  take the web program from DIR (default: where it was\n"
         "                     built or installed)\n"
         "  -h, --help         show this help and exit\n"
         "  -V, --version      show the name and version and exit\n"
         "\n"
         "DIR is checked as career-reader --check checks it, and published only without\n"
         "errors; the findings are printed on standard error, and a line on standard output\n"
         "says what was written. Exit status: 0 when the site was written, 1 when nothing\n"
         "was written (or nothing could be served), 2 for a usage error.\n";
}

// The literals are joined at compile time, so CAREER_VERSION has to be a macro that expands to a
// string literal.
std::string VersionText() {
  return "career-publish " CAREER_VERSION "\n";
}

int RunCareerPublish(const std::vector<std::string>& arguments, const Surroundings& surroundings,
                     std::ostream& out, std::ostream& err) {
  const Command command = ParseCommandLine(arguments, surroundings);
  switch (command.action) {
    case CommandAction::kHelp:
      out << HelpText();
      return 0;
    case CommandAction::kVersion:
      out << VersionText();
      return 0;
    case CommandAction::kUsageError:
      // The problem can quote an argument just as it was typed, as the --serve message does, so it
      // is escaped for the terminal's character set before it is printed.
      err << host::UsageErrorText("career-publish", kUsage,
                                  pc::EscapedForMessage(command.problem, surroundings.charset));
      return host::kUsageErrorStatus;
    case CommandAction::kServe:
      return RunPreview(command.request, command.serve, out, err);
    case CommandAction::kPublish:
      break;
  }
  const PublishStatus status = RunPublish(command.request, err);
  // The site is measured only after RunPublish has written it, and any other status leaves
  // standard output empty.
  if (status == PublishStatus::kWritten)
    out << pc::EscapedForMessage(
               SummaryLine(command, MeasureSite(command.request.site), surroundings),
               surroundings.charset)
        << "\n";
  // The enumerator's number is the exit status, so the values of PublishStatus must stay in step
  // with those HelpText promises.
  return static_cast<int>(status);
}

std::string SummaryLine(const Command& command, const SiteSize& size,
                        const Surroundings& surroundings) {
  std::string serve = "career-publish --serve " + std::to_string(kSuggestedPort);
  // --web-dir is repeated only when it differs from the default, which keeps the usual suggestion
  // short: for a resume in "cv" it is "career-publish --serve 8000 cv".
  if (command.request.web_directory != surroundings.default_web)
    serve += " --web-dir=" + PathWord(command.request.web_directory);
  serve += " " + PathWord(command.request.resume);
  return "career-publish: wrote " + command.request.site.string() + ": " + SizeText(size) +
         "; to look at it: " + serve;
}

}  // namespace publish
