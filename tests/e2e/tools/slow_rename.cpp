// Loaded with LD_PRELOAD into career-import by the end-to-end tests: every rename waits
// CAREER_TEST_RENAME_DELAY_US microseconds first, so a kill or a second import lands between
// the renames of one import far more often than it would.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

// NOLINTBEGIN(readability-identifier-naming): the C library's own names
extern "C" int rename(const char* from, const char* to) {
  using Rename = int (*)(const char*, const char*);
  static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  if (const char* delay = std::getenv("CAREER_TEST_RENAME_DELAY_US"))
    usleep(static_cast<useconds_t>(std::atoi(delay)));
  return real(from, to);
}
// NOLINTEND(readability-identifier-naming)
