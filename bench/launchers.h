// The two roles the harness plays inside a measured terminal, each run as `harness ROLE ...`.
#pragma once

namespace bench {

// As a job-control shell runs a command: in a process group of its own that holds the
// terminal, so that SIGTSTP stops it (a program whose group has no parent in its session is
// never stopped by it). Returns the command's exit status.
int RunAsJob(char** command);

// Runs the command in a pseudo-terminal of its own and relays between it and this terminal at
// `bytes_per_second` each way, buffering whatever the command writes at once (as an SSH
// connection does) and passing it on at the link's pace.
int RunBehindSlowLink(int bytes_per_second, char** command);

}  // namespace bench
