#include "terminal/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace terminal {
namespace {

// As much as the kernel's queue of a terminal holds, so one read empties it.
constexpr size_t kReadBytes = 4096;
// A terminal that never stops sending cannot hold the program in one reading for longer than
// this many reads take; the next reading point goes on.
constexpr int kReadsAtOnce = 16;

bool InputReady(int fd) {
  pollfd wait{fd, POLLIN, 0};
  return poll(&wait, 1, 0) > 0 && wait.revents != 0;
}

int MillisecondsUntil(int64_t deadline, int64_t now) {
  if (deadline <= now) return 0;
  return static_cast<int>((deadline - now + kMillisecond - 1) / kMillisecond);
}

std::optional<int64_t> EarlierOf(std::optional<int64_t> one, std::optional<int64_t> other) {
  if (!one || !other) return one ? one : other;
  return std::min(*one, *other);
}

}  // namespace

void TerminalKeys::PollKeys(pc::KeyboardBuffer& buffer) {
  terminal_.ServiceSignals();
  terminal_.CheckAcknowledgement();
  ReadOrSettle();
  MoveKeys(buffer);
}

void TerminalKeys::WaitForKeys(pc::KeyboardBuffer& buffer) {
  terminal_.ServiceSignals();
  ReadOrSettle();
  if (decoded_.Empty() && !buffer.Full()) {
    const auto deadline = EarlierOf(decoder_.Deadline(), terminal_.AcknowledgementDeadline());
    const int timeout = deadline ? MillisecondsUntil(*deadline, clock_.NowNanos()) : -1;
    std::array<pollfd, 2> waits = {pollfd{terminal_.InputFd(), POLLIN, 0},
                                   pollfd{terminal_.WakeFd(), POLLIN, 0}};
    poll(waits.data(), waits.size(), timeout);
    terminal_.ServiceSignals();
    ReadOrSettle();
    terminal_.CheckAcknowledgement();
  }
  MoveKeys(buffer);
}

// Acting on a signal may have read what the wait saw arrive (answers awaited before a stop), and
// a read of nothing would block.
void TerminalKeys::ReadArrived() {
  ReadAvailable();
}

bool TerminalKeys::ReadAvailable() {
  for (int reads = 0; reads < kReadsAtOnce; ++reads) {
    if (!InputReady(terminal_.InputFd())) return true;
    if (!ReadInput()) return false;
  }
  return !InputReady(terminal_.InputFd());
}

// A read may end inside a key, and the program may be busy for longer than a key's wait before
// it reads again. So a pending Esc or partial sequence is settled only while the terminal holds
// nothing more; bytes still waiting there belong to it.
void TerminalKeys::ReadOrSettle() {
  if (ReadAvailable()) decoder_.Expire(clock_.NowNanos(), decoded_);
}

bool TerminalKeys::ReadInput() {
  std::array<uint8_t, kReadBytes> bytes{};
  const ssize_t count = read(terminal_.InputFd(), bytes.data(), bytes.size());
  if (count > 0) {
    decoder_.Feed(std::span<const uint8_t>(bytes.data(), static_cast<size_t>(count)),
                  clock_.NowNanos(), decoded_);
    if (const int answers = decoder_.TakeAnswers(); answers > 0) terminal_.Acknowledged(answers);
    if (decoded_.TakeOverflowBeep(clock_.NowNanos())) terminal_.RingBell();
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    terminal_.InputEnded();  // returns only while a command runs, which is ended first
    return false;
  }
  return true;
}

void TerminalKeys::MoveKeys(pc::KeyboardBuffer& buffer) {
  decoded_.MoveInto(buffer);
}

}  // namespace terminal
