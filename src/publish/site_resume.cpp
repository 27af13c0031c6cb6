#include "publish/site_resume.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/dos_files.h"
#include "pc/message_text.h"
#include "pc/utf8.h"
#include "resume/colour_settings.h"
#include "resume/field_reader.h"
#include "resume/field_writer.h"
#include "resume/file_names.h"
#include "resume/resume_file.h"
#include "resume/resume_lines.h"
#include "resume/section_layout.h"
#include "resume/section_records.h"
#include "resume/transcoding.h"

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

SiteFile WholeResumeForSite(pc::DosFiles& files) {
  files.CloseAll();
  resume::ResumeLines lines;
  const int count =
      resume::ReadResumeLines(resume::OpenResumeFile(files, resume::kWholeResumeFile), lines);
  SiteFile out{std::string(resume::kWholeResumeFile), {}};
  for (int line = 1; line <= count; ++line) resume::AppendTextLine(out.contents, lines[line]);
  return out;
}

// A file as its own text: UTF-8 where the viewer reads it as UTF-8 (without its byte-order
// mark), else its bytes, which are code page 437. The fields and lines are found in the bytes as
// the viewer finds them in its code page 437 form, since the separators and line ends are ASCII
// and UTF-8 never holds an ASCII byte inside a character.
struct OwnText {
  pc::DataFile& file;
  bool utf8 = false;
};

OwnText OpenOwnText(pc::DosFiles& files, std::string_view name) {
  files.CloseAll();
  pc::DataFile& file = files.Open(name);
  const bool utf8 = resume::IsUtf8WithHighBytes(file.Data());
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (utf8 && file.Data().starts_with(kByteOrderMark))
    file.ReplaceData(std::string(file.Data().substr(kByteOrderMark.size())));
  return {file, utf8};
}

// Text of the file in UTF-8 for the page. A tab stays a tab, as the printer spaces it, and a
// line end inside a quoted field is a space (the page's lines are the file's own); any other
// control byte shows as the glyph the PC shows for it, in either kind of file; and a character a
// field's length limit cut in two is left out.
std::string PageText(const OwnText& own, std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<uint8_t>(bytes[at]);
    if (byte == '\t' || byte == '\r' || byte == '\n') {
      out.push_back(byte == '\t' ? '\t' : ' ');
      ++at;
    } else if (!own.utf8 || byte < 0x20 || byte == 0x7F) {
      pc::AppendCp437AsUtf8(out, byte);
      ++at;
    } else {
      const pc::Utf8Step step = pc::DecodeUtf8(std::span<const uint8_t>(
          reinterpret_cast<const uint8_t*>(bytes.data()) + at, bytes.size() - at));
      if (step.status != pc::Utf8Status::kCharacter) break;
      out.append(bytes.substr(at, step.length));
      at += step.length;
    }
  }
  return out;
}

// Runs of spaces and tabs as one space, none at either end: a title and a description are one
// line.
std::string OneLine(std::string_view text) {
  std::string out;
  bool space = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      space = !out.empty();
      continue;
    }
    if (space) out.push_back(' ');
    space = false;
    out.push_back(c);
  }
  return out;
}

// The fields of a section's one record, as the viewer reads them: the last complete pass.
template <typename Record>
void ReadRecordText(pc::DosFiles& files, std::string_view name, Record& record) {
  const OwnText own = OpenOwnText(files, name);
  std::string field;
  while (!resume::EndOfData(own.file)) {
    for (std::string* value : resume::FieldsOf(record)) {
      resume::ReadField(own.file, field);
      *value = PageText(own, field);
    }
  }
}

// Every line, however many and however long: the page's text is what the PC prints, and the
// PC prints the whole file.
std::string WholeText(pc::DosFiles& files) {
  const OwnText own = OpenOwnText(files, resume::kWholeResumeFile);
  std::string text;
  std::string line;
  while (own.file.ReadLine(line, std::string::npos)) {
    text += PageText(own, line);
    text.push_back('\n');
  }
  return text;
}

}  // namespace

SiteResume ReadSiteResume(pc::FileSystem& directory) {
  pc::DosFiles files(directory);
  SiteResume site;
  size_t work_passes = 0;
  for (const std::string_view name : resume::kResumeFiles) {
    site.files.push_back(name == resume::kWholeResumeFile
                             ? WholeResumeForSite(files)
                             : FieldFileForSite(files, name, work_passes, site.changes));
  }
  resume::PersonalRecord personal;
  ReadRecordText(files, resume::kPersonalFile, personal);
  site.title = OneLine(personal.NameLine);
  if (site.title.empty()) site.title = "Resume";
  resume::ObjectiveRecord objective;
  ReadRecordText(files, resume::kObjectiveFile, objective);
  std::string lines;
  for (const std::string& line : objective.Lines) lines += line + " ";
  site.description = OneLine(lines);
  if (site.description.empty()) site.description = "The resume of " + site.title + ".";
  site.text = WholeText(files);
  files.CloseAll();
  return site;
}

}  // namespace publish
