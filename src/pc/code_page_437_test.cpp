#include "pc/code_page_437.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace pc {
namespace {

// Every byte of the reference list must show as the code point listed for it.
TEST(CodePage437Test, WholeTableMatchesTheReferenceList) {
  std::ifstream list(std::string(CAREER_TEST_DATA_DIR) + "/cp437.txt");
  ASSERT_TRUE(list) << "cp437.txt not found";
  std::array<bool, 256> seen{};
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string byte_text;
    std::string code_point_text;
    fields >> byte_text >> code_point_text;
    ASSERT_EQ(code_point_text.rfind("U+", 0), 0u) << line;
    const auto byte = static_cast<uint8_t>(std::stoul(byte_text, nullptr, 16));
    const auto code_point =
        static_cast<char32_t>(std::stoul(code_point_text.substr(2), nullptr, 16));
    EXPECT_EQ(pc::Cp437ToUnicode(byte), code_point) << line;
    seen[byte] = true;
  }
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_TRUE(seen[byte]) << "byte " << byte << " is not listed";
}

TEST(CodePage437Test, EveryGlyphLeadsBackToItsByte) {
  for (int byte = 1; byte < 255; ++byte) {
    EXPECT_EQ(pc::UnicodeToCp437(pc::Cp437ToUnicode(static_cast<uint8_t>(byte))), byte) << byte;
  }
  EXPECT_EQ(pc::UnicodeToCp437(U' '), 0x20);  // not the null byte that also shows as a space
  EXPECT_EQ(pc::UnicodeToCp437(U'\u20AC'), -1);
  EXPECT_EQ(pc::UnicodeToCp437(U'\U0001F600'), -1);
}

}  // namespace
}  // namespace pc
