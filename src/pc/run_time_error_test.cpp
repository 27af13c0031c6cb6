#include "pc/run_time_error.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(RunTimeError, ReportNamesTheFileAndALineBeyondTwoBillion) {
  EXPECT_STREQ(RunTimeError(kInputPastEnd, "resume$.wk3", 3'000'000'000).what(),
               "Error 62: input past end of file in resume$.wk3, line 3000000000");
  EXPECT_STREQ(RunTimeError(kOutOfMemory, "resume$.cfg").what(),
               "Error 7: out of memory in resume$.cfg");
}

}  // namespace
}  // namespace pc
