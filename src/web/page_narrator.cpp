#include "web/page_narrator.h"

#include <string_view>

namespace web {
namespace {

std::string_view WaitName(pc::Wait wait) {
  switch (wait) {
    case pc::Wait::kMenu:
      return "menu";
    case pc::Wait::kAnyKey:
      return "any-key";
    case pc::Wait::kResumePage:
      break;
  }
  return "pages";
}

}  // namespace

void PageNarrator::Tell(const pc::WaitNarration& narration) {
  const std::string_view words = words_.Next(narration);
  // A cursor moved on the same page, or a key that moved nothing, changes nothing on the page.
  if (told_ && words.empty() && narration.wait == last_wait_) return;
  told_ = true;
  last_wait_ = narration.wait;
  page_.ShowWait(WaitName(narration.wait), pc::KeyHint(narration.wait), words);
}

}  // namespace web
