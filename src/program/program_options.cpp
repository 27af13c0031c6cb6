#include "program/program_options.h"

namespace program {

// A variable that locks something fails closed: set at all, even to the empty string (as an
// emptied assignment in a service's configuration leaves it), it asks for secure mode.
bool SecureByEnvironment(const char* value) {
  return value != nullptr;
}

}  // namespace program
