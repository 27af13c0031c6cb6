/*
 * Only an unset variable leaves secure mode off: even values that read as a refusal ask for it.
 */
#include "program/program_options.h"

#include <gtest/gtest.h>

namespace program {
namespace {

TEST(SecureByEnvironmentTest, TheVariableSetAtAllEvenEmptyAsksForSecureMode) {
  EXPECT_FALSE(SecureByEnvironment(nullptr));
  for (const char* value : {"", "1", "0", "no", " "})
    EXPECT_TRUE(SecureByEnvironment(value)) << '"' << value << '"';
}

}  // namespace
}  // namespace program
