#include "check/resume_checker.h"

namespace check {

Findings CheckResume(pc::FileSystem&) {
  return {};
}

}  // namespace check
