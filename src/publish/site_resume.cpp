#include "publish/site_resume.h"

#include <string_view>

#include "pc/dos_files.h"
#include "pc/message_text.h"
#include "resume/field_reader.h"
#include "resume/field_writer.h"
#include "resume/file_names.h"
#include "resume/resume_file.h"
#include "resume/resume_lines.h"
#include "resume/section_records.h"

namespace publish {
namespace {

// Every field in file order, as the viewer reads it. A straight quote that stands for a curly
// one is text in the original, so the field writer keeps it only where it reads back as text.
SiteFile FieldFileForSite(pc::DosFiles& files, std::string_view name, check::Findings& changes) {
  files.CloseAll();
  pc::DataFile& file = resume::OpenResumeFile(files, name);
  SiteFile out{std::string(name), {}};
  std::string field;
  resume::FieldPlace place;
  while (!resume::EndOfData(file)) {
    resume::ReadField(file, field, &place);
    const resume::FieldChanges changed =
        resume::AppendField(out.contents, field, resume::DoubleQuotes::kKeptWhereTheyRead);
    if (changed.quotes_replaced) {
      const pc::TextPlace at = file.PlaceOf(place.start);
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
// part of it.
std::string TitleOf(std::string_view name_line) {
  const size_t first = name_line.find_first_not_of(' ');
  if (first == std::string_view::npos) return "Resume";
  const size_t last = name_line.find_last_not_of(' ');
  return pc::Cp437AsUtf8(name_line.substr(first, last - first + 1));
}

}  // namespace

SiteResume ReadSiteResume(pc::FileSystem& directory) {
  pc::DosFiles files(directory);
  SiteResume site;
  for (const std::string_view name : resume::kResumeFiles) {
    site.files.push_back(name == resume::kWholeResumeFile
                             ? WholeResumeForSite(files, site.text)
                             : FieldFileForSite(files, name, site.changes));
  }
  resume::PersonalRecord personal;
  resume::ReadPersonal(files, personal);
  site.title = TitleOf(personal.NameLine);
  files.CloseAll();
  return site;
}

}  // namespace publish
