// What `--check` finds, one problem a line in the form compilers use, so editors and terminals
// take the reader straight to the place: FILE:LINE:COLUMN: error|warning: MESSAGE.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/message_text.h"

namespace check {

enum class Severity : uint8_t {
  kError,    // the viewer would end with a run-time error
  kWarning,  // the viewer runs, but shows something other than the author meant
};

struct Finding {
  std::string file;  // as found on disk; the program's own name for a missing file
  int line = 0;      // from 1; 0 when the finding is about the file as a whole
  int column = 0;    // characters in code page 437, from 1; 0 with Line 0
  Severity kind = Severity::kError;
  std::string message;
  // How many findings the line stands for: more than one where it sums up the rest of a kind
  // that a file holds too many of to list.
  int count = 1;
};

using Findings = std::vector<Finding>;

// Each counted with the findings it stands for.
int ErrorCount(const Findings& findings);
int WarningCount(const Findings& findings);
// 0 with no error (warnings may be there), 1 with one.
int ExitStatus(const Findings& findings);

// One line without its line end. `directory`, when not empty, is put before the file name, so
// the place can be opened from where the check was started. Outside text in it is written out
// as pc::EscapedForMessage has it, for a terminal that reads `charset`.
std::string FormatFinding(const Finding& finding, std::string_view directory = {},
                          pc::MessageCharset charset = pc::MessageCharset::kUtf8);
// "2 errors, 1 warning in the resume's 10 files." and the like.
std::string Summary(const Findings& findings);

}  // namespace check
