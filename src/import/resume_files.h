// The ten files of a resume directory made from a JSON Resume document: the section files the
// windows show, the settings file and the whole resume for the browser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/diagnostics.h"
#include "import/text_form.h"

namespace import_resume {

struct ResumeFile {
  std::string_view name;  // one of resume/file_names.h
  std::string contents;   // as ImportOptions::Encoding has it
};

// Every compromise is added to `diagnostics`; a value of the wrong type is an InputError.
std::vector<ResumeFile> BuildResumeFiles(const JsonDocument& document, const ImportOptions& options,
                                         Diagnostics& diagnostics);

// The lines of the whole-resume file, of at most 76 characters, the most important in the
// first 63 that the browser's pages show; `left_out` gets what had no room even past them.
std::vector<std::string> WholeResumeLines(const Node& resume, TextForms& forms, LeftOut& left_out);

// The settings file of the bundled sample: bright yellow on blue for the console.
std::string SettingsFile();

}  // namespace import_resume
