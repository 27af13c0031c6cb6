#include "terminal/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace terminal {
namespace {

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
  if (decoded_.Empty() && !buffer.Full()) ReadOrSettle();
  MoveKeys(buffer);
}

void TerminalKeys::WaitForKeys(pc::KeyboardBuffer& buffer) {
  terminal_.ServiceSignals();
  if (decoded_.Empty() && !buffer.Full()) {
    ReadOrSettle();
    if (decoded_.Empty()) {
      const auto deadline = EarlierOf(decoder_.Deadline(), terminal_.AcknowledgementDeadline());
      const int timeout = deadline ? MillisecondsUntil(*deadline, clock_.NowNanos()) : -1;
      std::array<pollfd, 2> waits = {pollfd{terminal_.InputFd(), POLLIN, 0},
                                     pollfd{terminal_.WakeFd(), POLLIN, 0}};
      poll(waits.data(), waits.size(), timeout);
      terminal_.ServiceSignals();
      ReadOrSettle();
      terminal_.CheckAcknowledgement();
    }
  }
  MoveKeys(buffer);
}

// Acting on a signal may have read what the wait saw arrive (answers awaited before a stop), and
// a read of nothing would block.
void TerminalKeys::ReadArrived() {
  if (InputReady(terminal_.InputFd())) ReadInput();
}

// A read may end inside a key (input is read a few bytes at a time), and the program may be
// busy for longer than a key's wait before it reads again. So a pending Esc or partial sequence
// is settled only while the terminal holds nothing more; bytes still waiting there belong to it.
void TerminalKeys::ReadOrSettle() {
  if (InputReady(terminal_.InputFd())) {
    ReadInput();
  } else {
    decoder_.Expire(clock_.NowNanos(), decoded_);
  }
}

void TerminalKeys::ReadInput() {
  std::array<uint8_t, KeyQueue::kMaxFeed> bytes{};
  const ssize_t count = read(terminal_.InputFd(), bytes.data(), bytes.size());
  if (count > 0) {
    decoder_.Feed(std::span<const uint8_t>(bytes.data(), static_cast<size_t>(count)),
                  clock_.NowNanos(), decoded_);
    if (const int answers = decoder_.TakeAnswers(); answers > 0) terminal_.Acknowledged(answers);
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    terminal_.InputEnded();
  }
}

void TerminalKeys::MoveKeys(pc::KeyboardBuffer& buffer) {
  while (!decoded_.Empty() && !buffer.Full()) buffer.Push(decoded_.Pop());
}

}  // namespace terminal
