#include "publish/site_resume.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/dos_files.h"
#include "pc/message_text.h"
#include "resume/colour_settings.h"
#include "resume/field_reader.h"
#include "resume/field_writer.h"
#include "resume/file_names.h"
#include "resume/resume_file.h"
#include "resume/resume_lines.h"
#include "resume/section_layout.h"
#include "resume/section_records.h"

namespace publish {
namespace {

// How many fields one pass of the viewer's reader takes from a section file; each pass
// overwrites the one before, so only the last is ever shown.
size_t PassFields(std::string_view name) {
  if (name == resume::kPersonalFile) return resume::kPersonalFieldNames.size();
  if (name == resume::kReferencesFile)
    return resume::kReferenceFieldNames.size() * resume::kReferenceCount;
  if (name == resume::kEducationFile)
    return resume::kEducationFieldNames.size() * resume::kSchoolCount;
  if (name == resume::kObjectiveFile) return resume::kObjectiveFieldNames.size();
  return resume::kWorkFieldNames.size();
}

bool IsWorkFile(std::string_view name) {
  return std::find(resume::kWorkFiles.begin(), resume::kWorkFiles.end(), name) !=
         resume::kWorkFiles.end();
}

// The fields of a file the viewer keeps, as [first, end) in file order: the settings' first
// eight, or a section's last whole pass. The work files are read in step, as many passes as the
// first one holds, so the others' fields past those are never read at all.
std::pair<size_t, size_t> KeptFields(std::string_view name, size_t count, size_t& work_passes) {
  if (name == resume::kConfigFile)
    return {0, std::min(count, resume::kConfigFieldNames.size() - 1)};
  const size_t pass = PassFields(name);
  size_t passes = count / pass;
  if (name == resume::kWorkFiles[0]) work_passes = passes;
  if (IsWorkFile(name)) passes = work_passes;
  if (passes == 0) return {0, count};
  return {std::min(count, (passes - 1) * pass), std::min(count, passes * pass)};
}

// The fields the viewer keeps, as it reads them; what it reads and never shows (an earlier
// pass, fields past the last it uses) stays out of the site. A straight quote that stands for a
// curly one is text in the original, so the field writer keeps it only where it reads back as
// text.
SiteFile FieldFileForSite(pc::DosFiles& files, std::string_view name, size_t& work_passes,
                          check::Findings& changes) {
  files.CloseAll();
  pc::DataFile& file = resume::OpenResumeFile(files, name);
  std::vector<std::pair<std::string, resume::FieldPlace>> fields;
  while (!resume::EndOfData(file)) {
    fields.emplace_back();
    resume::ReadField(file, fields.back().first, &fields.back().second);
  }
  SiteFile out{std::string(name), {}};
  const auto [first, end] = KeptFields(name, fields.size(), work_passes);
  for (size_t i = first; i < end; ++i) {
    const resume::FieldChanges changed = resume::AppendField(
        out.contents, fields[i].first, resume::DoubleQuotes::kKeptWhereTheyRead);
    if (changed.quotes_replaced) {
      const pc::TextPlace at = file.PlaceOf(fields[i].second.start);
      changes.push_back({file.Name(), at.line, at.column, check::Severity::kWarning,
                         "a field that begins with a double quote, or holds a comma or a line "
                         "end, cannot keep its double quotes in the site's files: there they "
                         "show as single quotes"});
    }
  }
  return out;
}

SiteFile WholeResumeForSite(pc::DosFiles& files, std::string& text) {
  files.CloseAll();
  resume::ResumeLines lines;
  const int count =
      resume::ReadResumeLines(resume::OpenResumeFile(files, resume::kWholeResumeFile), lines);
  SiteFile out{std::string(resume::kWholeResumeFile), {}};
  for (int line = 1; line <= count; ++line) {
    resume::AppendTextLine(out.contents, lines[line]);
    text += pc::Cp437AsUtf8(lines[line]);
    text.push_back('\n');
  }
  return out;
}

// A page needs a title even where the name line is blank; the window's centring spaces are no
// part of it, and a line end inside a quoted name is a space there, not the window's glyphs.
std::string TitleOf(std::string_view name_line) {
  std::string line;
  for (const char c : name_line) {
    const bool line_end = c == '\r' || c == '\n';
    if (!line_end) {
      line.push_back(c);
    } else if (!line.empty() && line.back() != ' ') {
      line.push_back(' ');
    }
  }
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return "Resume";
  const size_t last = line.find_last_not_of(' ');
  return pc::Cp437AsUtf8(std::string_view(line).substr(first, last - first + 1));
}

}  // namespace

SiteResume ReadSiteResume(pc::FileSystem& directory) {
  pc::DosFiles files(directory);
  SiteResume site;
  size_t work_passes = 0;
  for (const std::string_view name : resume::kResumeFiles) {
    site.files.push_back(name == resume::kWholeResumeFile
                             ? WholeResumeForSite(files, site.text)
                             : FieldFileForSite(files, name, work_passes, site.changes));
  }
  resume::PersonalRecord personal;
  resume::ReadPersonal(files, personal);
  site.title = TitleOf(personal.NameLine);
  files.CloseAll();
  return site;
}

}  // namespace publish
