/*
 * Answers both requests by throwing a run-time error before touching the output, so control never
 * returns to the caller normally.
 */
#include "host/refusing_command_runner.h"

#include "pc/run_time_error.h"

namespace host {

void RefusingCommandRunner::RunCommand(std::string_view, pc::CommandOutput&) {
  throw pc::RunTimeError(pc::kIllegalFunctionCall, "secure mode");
}

void RefusingCommandRunner::RunInteractive() {
  throw pc::RunTimeError(pc::kIllegalFunctionCall, "secure mode");
}

}  // namespace host
