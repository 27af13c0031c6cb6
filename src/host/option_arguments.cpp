#include "host/option_arguments.h"

#include <algorithm>

namespace host {
namespace {

bool IsLetter(int value) {
  return (value >= 'a' && value <= 'z') || (value >= 'A' && value <= 'Z');
}

// The word as typed up to any "=value", without its dashes.
std::string_view LongName(std::string_view word) {
  word.remove_prefix(std::min<size_t>(2, word.size()));
  return word.substr(0, word.find('='));
}

}  // namespace

OptionArguments::OptionArguments(const std::vector<std::string>& arguments,
                                 std::span<const option> options)
    : storage_(arguments), options_(options) {
  vector_.reserve(storage_.size() + 1);
  for (std::string& argument : storage_) vector_.push_back(argument.data());
  vector_.push_back(nullptr);
  // A leading colon makes a missing argument ':' rather than '?', so the two can be told apart.
  short_options_ = ":";
  for (const option& entry : options_) {
    if (entry.name == nullptr || !IsLetter(entry.val)) continue;
    short_options_ += static_cast<char>(entry.val);
    if (entry.has_arg == required_argument) short_options_ += ':';
  }
  optind = 0;
  opterr = 0;
}

int OptionArguments::Next() {
  const int got = getopt_long(static_cast<int>(storage_.size()), vector_.data(),
                              short_options_.c_str(), options_.data(), nullptr);
  argument_ = optarg != nullptr ? std::string_view(optarg) : std::string_view();
  if (got != '?' && got != ':') return got;
  if (got == ':') {
    missing_argument_of_ = optopt;
    problem_ = "option '" + Offending(optopt) + "' needs an argument";
  } else if (optopt == 0) {  // a long option the table lacks, or an abbreviation of several
    const std::string typed = Offending(0);
    const std::string fits = Ambiguity(std::string_view(typed).substr(2));
    problem_ = fits.empty() ? "unknown option '" + typed + "'"
                            : "option '" + typed + "' is ambiguous: " + fits;
  } else if (TypedLong(optopt)) {  // one of the table's long options, given "=value"
    problem_ = "option '" + Offending(optopt) + "' takes no argument";
  } else {
    problem_ = "unknown option '" + Offending(optopt) + "'";
  }
  return kOptionUsageError;
}

std::vector<std::string> OptionArguments::Operands() const {
  std::vector<std::string> operands;
  for (size_t i = static_cast<size_t>(optind); i < storage_.size(); ++i)
    operands.emplace_back(vector_[i]);
  return operands;
}

// The word getopt_long stopped on: it has just stepped past it, unless that word is a group of
// letters with more to come.
std::string_view OptionArguments::LastWord() const {
  return optind >= 1 ? std::string_view(vector_[static_cast<size_t>(optind - 1)])
                     : std::string_view();
}

// Whether the option of `value` stands in that word as a long option (or its abbreviation),
// rather than as a letter.
bool OptionArguments::TypedLong(int value) const {
  const std::string_view word = LastWord();
  if (!word.starts_with("--") || word.size() == 2) return false;
  const std::string_view typed = LongName(word);
  for (const option& entry : options_) {
    if (entry.name != nullptr && entry.val == value &&
        std::string_view(entry.name).starts_with(typed))
      return true;
  }
  return false;
}

// The option as typed: a letter alone (it may stand in a group), a long one without "=value".
// `value` 0 is a long option the table does not have.
std::string OptionArguments::Offending(int value) const {
  if (value == 0 || TypedLong(value)) return "--" + std::string(LongName(LastWord()));
  return std::string("-") + static_cast<char>(value);
}

// The long options an abbreviation fits, when it fits more than one: "--secure or --show".
std::string OptionArguments::Ambiguity(std::string_view typed) const {
  std::vector<std::string_view> fits;
  for (const option& entry : options_) {
    if (entry.name != nullptr && std::string_view(entry.name).starts_with(typed))
      fits.emplace_back(entry.name);
  }
  if (fits.size() < 2) return "";
  std::string words;
  for (size_t i = 0; i < fits.size(); ++i) {
    if (i > 0) words += i + 1 == fits.size() ? " or " : ", ";
    words += "--" + std::string(fits[i]);
  }
  return words;
}

std::string UsageErrorText(std::string_view tool, std::string_view usage,
                           std::string_view problem) {
  const std::string name(tool);
  return name + ": " + std::string(problem) + "\n" + std::string(usage) + "\nTry '" + name +
         " --help' for more information.\n";
}

}  // namespace host
