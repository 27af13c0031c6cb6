/*
 * Copies text byte by byte between single quotes, replacing each quote inside, and puts the print
 * command before the result.
 */
#include "pc/command_line.h"

namespace pc {

std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char character : text) {
    if (character == '\'') {
      quoted += "'\\''";
    } else {
      quoted.push_back(character);
    }
  }
  quoted.push_back('\'');
  return quoted;
}

std::string PrintCommandLine(std::string_view file_name) {
  return "lp " + ShellQuoted(file_name);
}

}  // namespace pc
