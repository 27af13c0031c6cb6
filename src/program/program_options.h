// What the command line and the environment chose for this run, created once at start-up and
// handed by reference to whatever acts on it.
#pragma once

namespace program {

struct ProgramOptions {
  // For a reader who must not reach the host (a resume served over SSH): the print and shell
  // actions start nothing and say so instead.
  bool secure = false;
  // A session with no command interpreter to hand the screen to (the web page): "Exit to DOS
  // Shell" says the shell is not available, as in a secure session, while printing still runs.
  bool dos_shell = true;
};

// The options every run has unless told otherwise.
inline constexpr ProgramOptions kDefaultOptions{};
// The web page's: no interpreter to hand the screen to, printing through the browser.
inline constexpr ProgramOptions kWebOptions{.secure = false, .dos_shell = false};

// CAREER_READER_SECURE set to anything, the empty string included, asks for secure mode;
// `value` is the variable's value, null when it is unset.
bool SecureByEnvironment(const char* value);

}  // namespace program
