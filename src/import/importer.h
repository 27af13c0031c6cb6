// One import: a JSON Resume file in, the ten resume files out. All ten are written into a
// staging directory inside the target, checked there, and only then put in place as one step
// (import/replacement.h); a file the viewer would take for one of them is replaced only when
// asked.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "import/text_form.h"
#include "pc/message_text.h"

namespace import_resume {

// What a check of a written resume directory found. Errors stop the import; warnings are the
// checker's own notes and are not shown, as the importer names every compromise itself.
struct VerifyResult {
  std::vector<std::string> errors;
  std::vector<std::string> warnings;

  bool Passed() const { return errors.empty(); }
};

// Checks the resume files in a directory before they replace anything.
using Verifier = std::function<VerifyResult(const std::filesystem::path& directory)>;

struct ImportRequest {
  std::filesystem::path input;
  std::filesystem::path directory = ".";
  bool force = false;
  ImportOptions options;
};

enum class ImportStatus { kWritten = 0, kNothingWritten = 1 };

// Runs the import, writing warnings and errors to `messages` (standard error) as
// "RESUME.json: warning: PATH: ..." and "...: error: ..." lines in `charset`. Every failure,
// running out of memory included, is an error line and NothingWritten.
ImportStatus RunImport(const ImportRequest& request, const Verifier& verify, std::ostream& messages,
                       pc::MessageCharset charset = pc::MessageCharset::kUtf8);

}  // namespace import_resume
