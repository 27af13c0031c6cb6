// The checks of the section files: the field count of their records, and what the windows of
// the record the viewer shows will look like.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "check/field_scan.h"
#include "check/file_findings.h"
#include "resume/resume_parts.h"
#include "resume/section_layout.h"

namespace check {

struct SectionSchema;
using ShownCheck = void (*)(const SectionSchema& section, const pc::DataFile& file,
                            const FieldScan& scan, size_t pass, FileFindings& out);

struct SectionSchema {
  std::string_view dos_name;
  resume::ResumePart part;
  std::span<const std::string_view> field_names;  // of one record
  size_t records_per_pass;
  std::string_view record_noun;                  // "reference", "school"; with several a pass
  std::span<const resume::WindowPlace> windows;  // one for each record of a pass
  ShownCheck check_shown;

  size_t FieldsPerPass() const { return field_names.size() * records_per_pass; }
};

// The eight section files, as the submenu lists their sections.
std::span<const SectionSchema> SectionSchemas();
// What a file of the section holds, for a message: "name, street, ... and work telephone".
std::string SectionContents(const SectionSchema& section);
// "record", or "group" where a pass holds several records.
std::string_view GroupNoun(const SectionSchema& section);
// A field by its index in the file: "field 3 (city)", "field 7 (city of school 2)", "field 3
// (city) of record 2"; and a run of them, "field 2 (...) to field 8 (...)".
std::string FieldName(const SectionSchema& section, size_t index);
std::string FieldRange(const SectionSchema& section, size_t first, size_t last);

// Checks one opened section file. `passes_read` is how many passes the viewer reads from the
// file: none for the files it reads to their end, resume$.wk1's count for the other work files.
// Returns the number of whole passes the viewer reads from it before it ends or fails.
size_t CheckSectionFile(const SectionSchema& section, const pc::DataFile& file,
                        const FieldScan& scan, std::optional<size_t> passes_read,
                        FileFindings& out);

}  // namespace check
