/*
 * Checks that null and empty values leave secure mode off, while other text, even "0" or "no",
 * turns it on.
 */
#include "shell/program_options.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(SecureByEnvironmentTest, AnyNonEmptyValueAsksForSecureMode) {
  EXPECT_FALSE(SecureByEnvironment(nullptr));
  EXPECT_FALSE(SecureByEnvironment(""));
  for (const char* value : {"1", "0", "no", " "}) EXPECT_TRUE(SecureByEnvironment(value)) << value;
}

}  // namespace
}  // namespace shell
