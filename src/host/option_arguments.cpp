/*
 * Keeps the argument strings and getopt's global state in step: the constructor prepares both, and
 * the other methods read optind and optopt after a parse.
 */
#include "host/option_arguments.h"

#include <getopt.h>

namespace host {

OptionArguments::OptionArguments(const std::vector<std::string>& arguments) : storage_(arguments) {
  vector_.reserve(storage_.size() + 1);
  for (std::string& argument : storage_) vector_.push_back(argument.data());
  vector_.push_back(nullptr);
  // Zero rather than 1 makes glibc set up its scan again, forgetting any half-read group of short
  // options.
  optind = 0;
  opterr = 0;
}

std::vector<std::string> OptionArguments::Operands() const {
  std::vector<std::string> operands;
  for (int i = optind; i < Count(); ++i) operands.emplace_back(vector_[static_cast<size_t>(i)]);
  return operands;
}

std::string OptionArguments::Offending(int first_long_only) const {
  if (optopt > 0 && optopt < first_long_only) return std::string("-") + static_cast<char>(optopt);
  // optind has already moved past the long option.
  return vector_[static_cast<size_t>(optind - 1)];
}

std::string OptionArguments::Problem(int got, int first_long_only) const {
  const std::string option = "option '" + Offending(first_long_only) + "'";
  return got == ':' ? option + " needs an argument" : "unknown " + option;
}

}  // namespace host
