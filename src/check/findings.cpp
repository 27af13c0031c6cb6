#include "check/findings.h"

#include "resume/file_names.h"

namespace check {
namespace {

int Count(const Findings& findings, Severity kind) {
  int count = 0;
  for (const Finding& finding : findings) count += finding.Kind == kind ? finding.Count : 0;
  return count;
}

std::string Counted(int count, std::string_view noun) {
  if (count == 0) return "no " + std::string(noun) + "s";
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace

int ErrorCount(const Findings& findings) {
  return Count(findings, Severity::Error);
}

int WarningCount(const Findings& findings) {
  return Count(findings, Severity::Warning);
}

int ExitStatus(const Findings& findings) {
  return ErrorCount(findings) > 0 ? 1 : 0;
}

std::string FormatFinding(const Finding& finding, std::string_view directory,
                          pc::MessageCharset charset) {
  std::string line = pc::EscapedForMessage(directory, pc::MessageCharset::kUtf8);
  if (!line.empty() && line.back() != '/') line.push_back('/');
  line += pc::EscapedForMessage(finding.File, pc::MessageCharset::kUtf8);
  if (finding.Line > 0) {
    line += ":" + std::to_string(finding.Line) + ":" + std::to_string(finding.Column);
  }
  line += finding.Kind == Severity::Error ? ": error: " : ": warning: ";
  line += finding.Message;
  // A message holds its file's text escaped already; outside UTF-8 every other character is too.
  return charset == pc::MessageCharset::kUtf8 ? line : pc::EscapedForMessage(line, charset);
}

std::string Summary(const Findings& findings) {
  return Counted(ErrorCount(findings), "error") + ", " +
         Counted(WarningCount(findings), "warning") + " in the resume's " +
         std::to_string(resume::kResumeFileCount) + " files.";
}

}  // namespace check
