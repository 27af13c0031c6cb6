// A tool's command line for getopt_long. The tools take their arguments as strings, so their
// parsers can be tested; getopt_long wants a C argument vector it may reorder.
#pragma once

#include <string>
#include <vector>

namespace host {

// Writable copies of the arguments and the vector of pointers to them. Making one also resets
// getopt's own state, so every parse starts afresh and getopt prints nothing itself.
class OptionArguments {
 public:
  explicit OptionArguments(const std::vector<std::string>& arguments);
  OptionArguments(const OptionArguments&) = delete;
  OptionArguments& operator=(const OptionArguments&) = delete;

  int Count() const { return static_cast<int>(storage_.size()); }
  char** Vector() { return vector_.data(); }

  // What getopt_long left after the options, in order: it moves the operands behind them, so
  // options may come before or after the operands.
  std::vector<std::string> Operands() const;

  // The option getopt_long stopped on: a short one by its letter, a long one as written.
  // `first_long_only` is the lowest value the tool gives an option with no letter.
  std::string Offending(int first_long_only) const;
  // The usage error getopt_long's answer `got` stands for: ':' an option given without its
  // argument, anything else an option the tool does not have.
  std::string Problem(int got, int first_long_only) const;

 private:
  std::vector<std::string> storage_;
  std::vector<char*> vector_;
};

}  // namespace host
