#include "import/diagnostics.h"

#include <algorithm>

namespace import_resume {

void Diagnostics::Warn(std::string_view path, std::string_view message) {
  const bool known = std::any_of(warnings_.begin(), warnings_.end(), [&](const Warning& w) {
    return w.Path == path && w.Message == message;
  });
  if (!known) warnings_.push_back({std::string(path), std::string(message)});
}

}  // namespace import_resume
