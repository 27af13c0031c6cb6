/*
 * Checks the path from the bytes of a settings file through ReadConfigFields and ColoursFrom to
 * the two colour numbers, then FieldNumber alone at its limits. Nothing on this path rejects a
 * colour out of range, so the cases cover reading and rounding only.
 */
#include "resume/colour_settings.h"

#include <gtest/gtest.h>

#include "pc/run_time_error.h"
#include "support/virtual_file_system.h"

namespace resume {
namespace {

struct ColourCase {
  std::string contents;
  int16_t foreground;
  int16_t background;
};

TEST(ColourSettings, ReadsTheThirdAndFourthFields) {
  const ColourCase cases[] = {
      {"1\r\n1\r\n14\r\n1\r\n0\r\n0\r\n0\r\n0\r\n", 14, 1},
      {"7,1,14,1\r\n", 14, 1},
      {"0\r\n0\r\n15\r\n", 15, 0},  // a missing fourth field counts as 0
      {"0\r\n0\r\nabc\r\n3\r\n", 0, 3},
      {"0\r\n0\r\n12ab\r\n9\r\n", 12, 9},
      {"0,0,\" 2.5\",3.5\r\n", 2, 4},  // rounded half to even
      {"0,0,-0.4,1E1\r\n", 0, 10},
      {"0,0,1,2,3,4,5,6,7,8,9,10\r\n", 1, 2},  // fields after the eighth are ignored
      {"", 0, 0},
  };
  for (const ColourCase& c : cases) {
    testing_support::VirtualFileSystem directory;
    directory.Create("resume$.cfg", c.contents);
    pc::DosFiles files(directory);
    ConfigFields fields;
    ReadConfigFields(files.Open("resume$.cfg"), fields);
    const ColourSettings colours = ColoursFrom(fields);
    EXPECT_EQ(colours.TextForeground, c.foreground) << testing::PrintToString(c.contents);
    EXPECT_EQ(colours.TextBackground, c.background) << testing::PrintToString(c.contents);
  }
}

TEST(ColourSettings, HugeNumbersAreHeldAtTheSixteenBitLimits) {
  EXPECT_EQ(FieldNumber("99999"), 32767);
  EXPECT_EQ(FieldNumber("-1E30"), -32768);
  // The exponent stops growing at 9999, the power becomes infinite, and the limit check returns
  // 32767 before infinity could reach the cast.
  EXPECT_EQ(FieldNumber("1E999999"), 32767);
}

}  // namespace
}  // namespace resume
