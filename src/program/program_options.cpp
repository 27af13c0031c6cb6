#include "program/program_options.h"

namespace program {

// As with other programs' secure switches, an empty value is the same as none, so that an
// exported but emptied variable cannot surprise anyone.
bool SecureByEnvironment(const char* value) {
  return value != nullptr && value[0] != '\0';
}

}  // namespace program
