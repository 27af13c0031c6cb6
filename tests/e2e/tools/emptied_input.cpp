// Loaded with LD_PRELOAD into career-reader by the end-to-end tests: once the file named by
// CAREER_TEST_EMPTY_INPUT exists, the next read of the terminal first empties the terminal's
// input queue, as the interrupt, quit and suspend characters do when they arrive between the
// program's check for input and its read. It then removes the file and creates the same name
// with ".emptied" after it, so the test knows the moment has passed.
#include <dlfcn.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// NOLINTBEGIN(readability-identifier-naming): the C library's own names
extern "C" ssize_t read(int fd, void* into, size_t capacity) {
  using Read = ssize_t (*)(int, void*, size_t);
  static const auto real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
  const char* cue = std::getenv("CAREER_TEST_EMPTY_INPUT");
  if (cue != nullptr && access(cue, F_OK) == 0 && isatty(fd)) {
    tcflush(fd, TCIFLUSH);
    unlink(cue);
    if (FILE* mark = std::fopen((std::string(cue) + ".emptied").c_str(), "w")) std::fclose(mark);
  }
  return real(fd, into, capacity);
}
// NOLINTEND(readability-identifier-naming)
