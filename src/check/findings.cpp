/*
 * Turns findings into text and numbers: one line for each finding, a closing tally, and an exit
 * status. The tally and the status both rest on Count, which adds up each finding's own count, so
 * a line that stands for ten others weighs ten.
 */
#include "check/findings.h"

#include "resume/file_names.h"

namespace check {
namespace {

int Count(const Findings& findings, Severity kind) {
  int count = 0;
  for (const Finding& finding : findings) count += finding.kind == kind ? finding.count : 0;
  return count;
}

std::string Counted(int count, std::string_view noun) {
  if (count == 0) return "no " + std::string(noun) + "s";
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace

int ErrorCount(const Findings& findings) {
  return Count(findings, Severity::kError);
}

int WarningCount(const Findings& findings) {
  return Count(findings, Severity::kWarning);
}

int ExitStatus(const Findings& findings) {
  return ErrorCount(findings) > 0 ? 1 : 0;
}

std::string FormatFinding(const Finding& finding, std::string_view directory,
                          pc::MessageCharset charset) {
  // Both escapes here give UTF-8 whatever `charset` is, so the whole line can go through the
  // narrower escape once, at the end.
  std::string line = pc::EscapedForMessage(directory, pc::MessageCharset::kUtf8);
  // An empty directory gets no slash, which would turn the name into a path from the root.
  if (!line.empty() && line.back() != '/') line.push_back('/');
  line += pc::EscapedForMessage(finding.file, pc::MessageCharset::kUtf8);
  if (finding.line > 0) {
    line += ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column);
  }
  line += finding.kind == Severity::kError ? ": error: " : ": warning: ";
  line += finding.message;
  // A message holds its file's text escaped already; outside UTF-8 every other character is too.
  return charset == pc::MessageCharset::kUtf8 ? line : pc::EscapedForMessage(line, charset);
}

std::string Summary(const Findings& findings) {
  return Counted(ErrorCount(findings), "error") + ", " +
         Counted(WarningCount(findings), "warning") + " in the resume's " +
         std::to_string(resume::kResumeFileCount) + " files.";
}

}  // namespace check
