// A display that shows nothing, for tests that need a video adapter but no pictures.
#pragma once

#include "pc/display.h"

namespace testing_support {

class NullDisplay final : public pc::Display {
 public:
  void Present(const pc::ScreenFrame&) override {}
};

}  // namespace testing_support
