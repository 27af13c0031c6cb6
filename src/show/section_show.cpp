#include "show/section_show.h"

namespace show {

std::string ShowScreens(pc::FileSystem&, resume::ResumePart) {
  return {};
}

}  // namespace show
