// A shell with job control, as small as the end-to-end tests need: it runs one program as a job
// in its own process group in the foreground of the terminal, takes the terminal back when the
// job stops (Ctrl-Z), and on a line "fg" gives it back and continues the job, as an interactive
// shell does. It leaves the terminal's modes as the job left them, so a test sees whether the
// program restored them itself. It says "[stopped] by SIGTSTP" (or by another signal) and
// "[continued]" on stderr, and ends as the job ended.
//
//   job_control_shell PROGRAM [ARGUMENT]...
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Say(const char* text) {
  const ssize_t ignored = write(STDERR_FILENO, text, strlen(text));
  (void)ignored;
}

// A line from the terminal, whatever modes the job left it in.
std::string ReadLine() {
  std::string line;
  char byte = 0;
  while (read(STDIN_FILENO, &byte, 1) == 1 && byte != '\n' && byte != '\r') line.push_back(byte);
  return line;
}

[[noreturn]] void EndAs(int status) {
  if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  signal(WTERMSIG(status), SIG_DFL);
  raise(WTERMSIG(status));
  _exit(128 + WTERMSIG(status));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Say("usage: job_control_shell PROGRAM [ARGUMENT]...\n");
    return 2;
  }
  // As an interactive shell: the job-control signals are the job's, not the shell's.
  for (const int signal_number : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU})
    signal(signal_number, SIG_IGN);
  const pid_t job = fork();
  if (job < 0) return 127;
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    for (const int signal_number : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU})
      signal(signal_number, SIG_DFL);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) continue;
    if (!WIFSTOPPED(status)) {
      tcsetpgrp(STDIN_FILENO, getpgrp());
      EndAs(status);
    }
    tcsetpgrp(STDIN_FILENO, getpgrp());
    Say("[stopped]");
    Say(WSTOPSIG(status) == SIGTSTP ? " by SIGTSTP\n" : " by another signal\n");
    while (ReadLine() != "fg") {
    }
    tcsetpgrp(STDIN_FILENO, job);
    kill(-job, SIGCONT);
    Say("[continued]\n");
  }
}
