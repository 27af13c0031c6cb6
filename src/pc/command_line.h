// The command lines the program hands its command interpreter, written for a POSIX shell.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// The text in single quotes for the interpreter; a quote inside is written '\'' so that no
// file name can end the quoting and run commands of its own.
std::string ShellQuoted(std::string_view text);

// The print command line for a file: the standard lp command with the name quoted.
std::string PrintCommandLine(std::string_view file_name);

}  // namespace pc
