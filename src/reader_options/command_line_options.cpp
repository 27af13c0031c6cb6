/*
 * Turns the program's arguments into one CommandLineOptions and builds the texts that go with it:
 * help, version, usage errors and the hint to run a check. ParseCommandLine takes the options in
 * turn, then the operands; help, version and the first mistake return at once, while the other
 * options add to the struct and let the loop go on. Nothing is printed here: a mistake comes back
 * as an action with its whole message.
 */
#include "reader_options/command_line_options.h"

#include <array>

#include "host/option_arguments.h"

namespace reader_options {
namespace {

constexpr std::string_view kProgram = "career-reader";
constexpr std::string_view kUsage = "Usage: career-reader [OPTION]... [DIR]";

// Starting at 256 keeps these values above any single character's code, so they cannot collide
// with 'h' or 'V' in the same switch.
enum LongOnly : int { kCheck = 256, kShow, kSecure };

// With a null flag column getopt_long returns the last column, which ParseCommandLine switches on.
// The zero row marks the end of the table and must stay last.
constexpr std::array<option, 6> kOptions{{
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"check", no_argument, nullptr, kCheck},
    {"show", required_argument, nullptr, kShow},
    {"secure", no_argument, nullptr, kSecure},
    {nullptr, 0, nullptr, 0},
}};

// Built from the table of section names, so the messages follow any change to it: ", " between
// words and " or " before the last, as in "references or browse".
std::string SectionWords() {
  std::string words;
  for (size_t i = 0; i < resume::kResumePartNames.size(); ++i) {
    if (i > 0) words += i + 1 == resume::kResumePartNames.size() ? " or " : ", ";
    words += resume::kResumePartNames[i].word;
  }
  return words;
}

// `what` holds what the user wrote raw: it is escaped here, whole.
CommandLineOptions UsageError(std::string_view what, pc::MessageCharset charset) {
  // A fresh struct drops whatever earlier options had set, so a usage error carries just its
  // action and its text.
  CommandLineOptions options;
  options.action = Action::kUsageError;
  options.problem = host::UsageErrorText(kProgram, kUsage, pc::EscapedForMessage(what, charset));
  return options;
}

}  // namespace

CommandLineOptions ParseCommandLine(const std::vector<std::string>& arguments,
                                    pc::MessageCharset charset) {
  host::OptionArguments argv(arguments, kOptions);
  CommandLineOptions options;
  for (;;) {
    const int got = argv.Next();
    if (got == host::kOptionsEnd) break;
    switch (got) {
      case 'h':
        options.action = Action::kHelp;
        // Returns before later arguments are looked at, so "--help --bogus" still shows the help.
        return options;
      case 'V':
        options.action = Action::kVersion;
        return options;
      case kCheck:
        options.action = Action::kCheck;
        break;
      case kSecure:
        options.program.secure = true;
        break;
      case kShow: {
        const std::optional<resume::ResumePart> part = resume::ResumePartNamed(argv.Argument());
        if (!part) {
          return UsageError(
              "--show takes " + SectionWords() + ", not '" + std::string(argv.Argument()) + "'",
              charset);
        }
        // Sets the check as well, so --show works with or without --check and in either order;
        // when --show is repeated, the last section stands.
        options.action = Action::kCheck;
        options.show = part;
        break;
      }
      default:
        // A --show without its section gets the valid words appended; other problems are reported
        // as they stand.
        if (argv.MissingArgumentOf() == kShow)
          return UsageError(argv.Problem() + ": " + SectionWords(), charset);
        return UsageError(argv.Problem(), charset);
    }
  }
  const std::vector<std::string> operands = argv.Operands();
  if (operands.size() > 1) {
    return UsageError(
        "one resume directory only, not '" + operands[0] + "' and '" + operands[1] + "'", charset);
  }
  if (!operands.empty()) options.directory = operands.front();
  return options;
}

std::string_view HelpText() {
  return R"(Usage: career-reader [OPTION]... [DIR]
Show the resume whose files are in DIR (the current directory by default) on an
80 x 25 text screen. The program changes into DIR first, so the shell of "Exit to
DOS Shell" and the print command start there too.

      --check          check the resume's files without opening the screen: one
                       line per problem, FILE:LINE:COLUMN: error|warning: MESSAGE,
                       then a summary
      --show SECTION   check, then print the screens SECTION shows, as text:
                       personal, objective, education, work, references or browse
      --secure         for a resume served to readers who must not reach this
                       host: "Print Resume" and "Exit to DOS Shell" start
                       nothing (also when CAREER_READER_SECURE is set,
                       even to the empty string)
  -h, --help           show this help and exit
  -V, --version        show the name and version and exit

The files (resume$.cfg, resume$.per, RESUME$.OBJ, resume$.edu, resume$.wk1 to
resume$.wk4, resume$.ref, asc$.dat) are found without regard to case; UTF-8 and
code page 437 are both read, with DOS or Unix line ends.

Exit status: 0 after "Exit Program"; 1 when DIR is not a directory or the
terminal cannot be used; 2 for a usage error; otherwise the number of the error
that ended the program. With --check or --show: 0 when no error was found
(warnings may be printed), 1 when one was, 2 for a usage error.
)";
}

std::string VersionText() {
  // CAREER_VERSION has to expand to a string literal, since it is joined to its neighbours at
  // compile time.
  return std::string(kProgram) + " " CAREER_VERSION "\n";
}

// Single quotes keep every character but the single quote itself, which closes, is escaped and
// reopens.
std::string ShellWord(std::string_view word) {
  // An empty word does not count as plain: unquoted it would vanish from the command, so it comes
  // out as ''.
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789_./-+=:,@%") == std::string_view::npos;
  if (plain) return std::string(word);
  std::string quoted = "'";
  // For example, CV's becomes 'CV'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A directory name is outside text: quoted for the shell, then escaped like any other.
std::string CheckSuggestion(std::string_view directory, pc::MessageCharset charset) {
  std::string command = "career-reader --check";
  // An empty directory means the current one and adds no word; ShellWord would make it '', which
  // names an empty path.
  if (!directory.empty()) command += " " + pc::EscapedForMessage(ShellWord(directory), charset);
  return std::string(kProgram) + ": to see every problem in the resume's files, with its line " +
         "and what to do, run: " + command;
}

}  // namespace reader_options
