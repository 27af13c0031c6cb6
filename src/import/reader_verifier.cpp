/*
 * Runs the resume checker over a directory on disk and splits its findings: errors go into one
 * list, every other severity into the warnings, each formatted as text.
 */
#include "import/reader_verifier.h"

#include "check/findings.h"
#include "check/resume_checker.h"
#include "host/current_directory.h"

namespace import_resume {

VerifyResult CheckWrittenFiles(const std::filesystem::path& directory) {
  host::NamedDirectory on_disk(directory.string());
  VerifyResult result;
  for (const check::Finding& finding : check::CheckResume(on_disk)) {
    (finding.kind == check::Severity::kError ? result.errors : result.warnings)
        .push_back(check::FormatFinding(finding));
  }
  return result;
}

}  // namespace import_resume
