/*
 * Compares the exact quoted text for a plain name, a name holding a quote and an empty string.
 */
#include "pc/command_line.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(PrintCommandLine, QuotesTheFileNameSoNoCharacterEscapes) {
  EXPECT_EQ(PrintCommandLine("asc$.dat"), "lp 'asc$.dat'");
  EXPECT_EQ(PrintCommandLine("it's.dat"), "lp 'it'\\''s.dat'");
  EXPECT_EQ(ShellQuoted(""), "''");
}

}  // namespace
}  // namespace pc
