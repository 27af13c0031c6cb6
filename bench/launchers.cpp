#include "launchers.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <string>

namespace bench {
namespace {

using LinkClock = std::chrono::steady_clock;

int StatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

// The child dies with its parent, so no measured program outlives the harness.
[[noreturn]] void Exec(pid_t parent, char** command) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
  execvp(command[0], command);
  std::perror(command[0]);
  _exit(127);
}

// One direction of the link: bytes queue as they come and leave at the link's pace, each byte
// taking 1/rate of a second; an idle link starts again from the next byte's arrival.
class Direction {
 public:
  explicit Direction(int bytes_per_second) : rate_(bytes_per_second) {}

  void Queue(const char* bytes, size_t count) {
    if (queue_.empty()) free_at_ = std::max(free_at_, LinkClock::now());
    queue_.insert(queue_.end(), bytes, bytes + count);
  }
  bool Empty() const { return queue_.empty(); }

  // Writes whatever has been fully transmitted by now; false when `fd` is gone.
  bool Deliver(int fd) {
    if (queue_.empty()) return true;
    const auto now = LinkClock::now();
    const double elapsed = std::chrono::duration<double>(now - free_at_).count();
    auto due = static_cast<size_t>(elapsed * rate_);
    if (due == 0) return true;
    if (due > queue_.size()) due = queue_.size();
    std::string chunk(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(due));
    const ssize_t written = write(fd, chunk.data(), chunk.size());
    if (written < 0) return errno == EAGAIN || errno == EINTR;
    queue_.erase(queue_.begin(), queue_.begin() + written);
    free_at_ += std::chrono::duration_cast<LinkClock::duration>(
        std::chrono::duration<double>(static_cast<double>(written) / rate_));
    return true;
  }

  // Milliseconds until the next byte is through, for poll; -1 when nothing waits.
  int NextDueMs() const {
    if (queue_.empty()) return -1;
    const auto next = free_at_ + std::chrono::duration_cast<LinkClock::duration>(
                                     std::chrono::duration<double>(1.0 / rate_));
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - LinkClock::now());
    return static_cast<int>(std::max<int64_t>(1, wait.count()));
  }

 private:
  int rate_;
  std::deque<char> queue_;
  LinkClock::time_point free_at_{};
};

int Earliest(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace

int RunAsJob(char** command) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // dies with the harness, and the program with it
  signal(SIGTTOU, SIG_IGN);          // handing the terminal over from the background
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 1;
  }
  if (child == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    Exec(parent, command);
  }
  // Both sides set the group, whichever runs first, as shells do.
  setpgid(child, child);
  tcsetpgrp(STDIN_FILENO, child);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  return StatusOf(status);
}

int RunBehindSlowLink(int bytes_per_second, char** command) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  termios outer{};
  if (tcgetattr(STDIN_FILENO, &outer) != 0) {
    std::perror("relay: tcgetattr");
    return 1;
  }
  winsize size{};
  ioctl(STDIN_FILENO, TIOCGWINSZ, &size);
  // This side passes bytes through untouched; the program sets its own terminal's modes.
  termios raw = outer;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);

  const pid_t parent = getpid();
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, &outer, &size);
  if (child < 0) {
    std::perror("relay: forkpty");
    return 1;
  }
  if (child == 0) Exec(parent, command);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);

  Direction down(bytes_per_second);  // program to terminal
  Direction up(bytes_per_second);    // keys and answers back
  bool program_open = true;
  char buffer[16384];
  while (program_open || !down.Empty()) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {program_open ? master : -1, POLLIN, 0}};
    poll(fds, 2, Earliest(down.NextDueMs(), up.NextDueMs()));
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
      if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) break;  // gone
      if (count > 0) up.Queue(buffer, static_cast<size_t>(count));
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t count = read(master, buffer, sizeof buffer);
      if (count > 0) {
        down.Queue(buffer, static_cast<size_t>(count));
      } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        program_open = false;
      }
    }
    if (!down.Deliver(STDOUT_FILENO)) break;
    if (program_open) up.Deliver(master);
  }
  kill(child, SIGHUP);
  int status = 0;
  waitpid(child, &status, 0);
  tcsetattr(STDIN_FILENO, TCSANOW, &outer);
  return StatusOf(status);
}

}  // namespace bench
