/*
 * Checks that both requests end in an exception, and that the command's also carries the right
 * number and text and leaves the output untouched.
 */
#include "host/refusing_command_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pc/run_time_error.h"

namespace host {
namespace {

struct NoOutput final : pc::CommandOutput {
  void Write(std::string_view bytes) override { written += bytes; }
  std::string written;
};

TEST(RefusingCommandRunnerTest, EndsWithError5InsteadOfRunningACommandOrAShell) {
  RefusingCommandRunner runner;
  NoOutput output;
  try {
    runner.RunCommand("lp 'asc$.dat'", output);
    // ADD_FAILURE records the failure and goes on, so the checks after the catch still run.
    ADD_FAILURE() << "ran a command";
  } catch (const pc::RunTimeError& error) {
    EXPECT_EQ(error.Number(), pc::kIllegalFunctionCall);
    EXPECT_STREQ(error.what(), "Error 5: illegal function call in secure mode");
  }
  EXPECT_EQ(output.written, "");
  EXPECT_THROW(runner.RunInteractive(), pc::RunTimeError);
}

}  // namespace
}  // namespace host
