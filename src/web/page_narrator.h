// What the program waits for, shown by the page: the key hint under the screen and the words of
// its live region, told when either changes.
#pragma once

#include "pc/narration.h"
#include "web/page.h"

namespace web {

class PageNarrator final : public pc::Narrator {
 public:
  explicit PageNarrator(Page& page) : page_(page) {}

  void Tell(const pc::WaitNarration& narration) override;

 private:
  Page& page_;
  pc::NarrationWords words_;
  bool told_ = false;
  pc::Wait last_wait_ = pc::Wait::kAnyKey;
};

}  // namespace web
