/*
 * Turns an errno value into the system's text for it.
 */
#include "host/failures.h"

#include <cstring>

namespace host {

std::string SystemError(int error) {
  return std::strerror(error);
}

}  // namespace host
