// The tools' one reading of a command line, over getopt_long, and their one wording of a usage
// error. The tools take their arguments as strings, so their parsers can be tested; getopt_long
// wants a C argument vector it may reorder.
#pragma once

#include <getopt.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// What Next() gives besides an option's value.
inline constexpr int kOptionsEnd = -1;
inline constexpr int kOptionUsageError = '?';
inline constexpr int kUsageErrorStatus = 2;

// Writable copies of the arguments and the vector of pointers to them, read one option at a
// time. Making one also resets getopt's own state, so every parse starts afresh and getopt
// prints nothing itself. `options` is the tool's table, ending with the all-zero entry; an
// option whose value is a letter is also that short option, so no letter is written twice.
class OptionArguments {
 public:
  OptionArguments(const std::vector<std::string>& arguments, std::span<const option> options);
  OptionArguments(const OptionArguments&) = delete;
  OptionArguments& operator=(const OptionArguments&) = delete;

  // The next option's value (its letter, or the tool's value for one without a letter), with
  // its argument in Argument(); kOptionsEnd after the last; kOptionUsageError for one the tool
  // cannot take, with the reason in Problem().
  int Next();
  std::string_view Argument() const { return argument_; }
  // One line, naming the option as the user typed it (a letter of a group, a long option or
  // its abbreviation without any "=value"); raw, for the tool to escape with the rest.
  const std::string& Problem() const { return problem_; }
  // The value of the option whose argument is missing, for a tool that says what it takes;
  // 0 for any other problem.
  int MissingArgumentOf() const { return missing_argument_of_; }

  // What getopt_long left after the options, in order: it moves the operands behind them, so
  // options may come before or after the operands.
  std::vector<std::string> Operands() const;

 private:
  std::string_view LastWord() const;
  bool TypedLong(int value) const;
  std::string Offending(int value) const;
  std::string Ambiguity(std::string_view typed) const;

  std::vector<std::string> storage_;
  std::vector<char*> vector_;
  std::span<const option> options_;
  std::string short_options_;
  std::string_view argument_;
  std::string problem_;
  int missing_argument_of_ = 0;
};

// What a tool writes on standard error for a usage error: its name and the problem (escaped
// already), its usage line, and where the whole help is.
std::string UsageErrorText(std::string_view tool, std::string_view usage, std::string_view problem);

}  // namespace host
