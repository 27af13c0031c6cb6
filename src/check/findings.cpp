#include "check/findings.h"

#include <algorithm>

#include "resume/file_names.h"

namespace check {
namespace {

int Count(const Findings& findings, Severity kind) {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [kind](const Finding& f) { return f.Kind == kind; }));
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

std::string FormatFinding(const Finding& finding, std::string_view directory) {
  std::string line(directory);
  if (!line.empty() && line.back() != '/') line.push_back('/');
  line += finding.File;
  if (finding.Line > 0) {
    line += ":" + std::to_string(finding.Line) + ":" + std::to_string(finding.Column);
  }
  line += finding.Kind == Severity::Error ? ": error: " : ": warning: ";
  line += finding.Message;
  return line;
}

std::string Summary(const Findings& findings) {
  return Counted(ErrorCount(findings), "error") + ", " +
         Counted(WarningCount(findings), "warning") + " in the resume's " +
         std::to_string(resume::kResumeFileCount) + " files.";
}

}  // namespace check
