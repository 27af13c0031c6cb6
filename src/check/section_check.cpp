// A section file is read in groups of a fixed field count, and the viewer shows the last whole
// group. When the count is off, the symptom (the data ending inside a group, far below) says
// little; the cause is usually one line: a comma that splits a field, a blank line, a quote
// that runs on. Each cause is tried in turn and named where removing it makes the count whole.
#include "check/section_check.h"

#include <array>
#include <map>
#include <string>
#include <vector>

#include "pc/run_time_error.h"
#include "resume/file_names.h"
#include "resume/section_records.h"

namespace check {
namespace {

using resume::FieldEnd;
constexpr int16_t kPastEnd = pc::kInputPastEnd;

std::string_view GroupNoun(const SectionSchema& s) {
  return s.RecordsPerPass == 1 ? "record" : "group";
}

// "field 3 (city)", "field 7 (city of school 2)", "field 3 (city) of record 2"
std::string FieldName(const SectionSchema& s, size_t index) {
  const size_t per_pass = s.FieldsPerPass();
  const size_t pass = index / per_pass;
  const size_t in_pass = index % per_pass;
  const size_t per_record = s.FieldNames.size();
  std::string name = "field " + std::to_string(in_pass + 1) + " (" +
                     std::string(s.FieldNames[in_pass % per_record]);
  if (s.RecordsPerPass > 1)
    name += " of " + std::string(s.RecordNoun) + " " + std::to_string(in_pass / per_record + 1);
  name += ")";
  if (pass > 0) name += " of " + std::string(GroupNoun(s)) + " " + std::to_string(pass + 1);
  return name;
}

}  // namespace

// "name, street, city, ..." or "2 references of name, address, city and state"
std::string SectionContents(const SectionSchema& s) {
  std::string names;
  for (size_t i = 0; i < s.FieldNames.size(); ++i) {
    if (i > 0) names += i + 1 == s.FieldNames.size() ? " and " : ", ";
    names += s.FieldNames[i];
  }
  if (s.RecordsPerPass == 1) return names;
  return std::to_string(s.RecordsPerPass) + " " + std::string(s.RecordNoun) + "s of " + names;
}

namespace {

std::string FieldRange(const SectionSchema& s, size_t first, size_t last) {
  if (first == last) return FieldName(s, first);
  return FieldName(s, first) + " to " + FieldName(s, last);
}

int LineOf(const pc::DataFile& file, const PlacedField& field) {
  return file.PlaceOf(field.Place.Start).Line;
}

size_t EndOfDataOffset(const pc::DataFile& file) {
  return file.Data().size();
}

// The fields the viewer would read if the last one were ended: the whole ones and the broken
// one without a line end.
std::vector<const PlacedField*> CountedFields(const FieldScan& scan) {
  std::vector<const PlacedField*> fields;
  fields.reserve(scan.Fields.size() + 1);
  for (const PlacedField& field : scan.Fields) fields.push_back(&field);
  if (scan.End == ScanEnd::NoLineEnd) fields.push_back(&scan.Broken);
  return fields;
}

// Fields grouped by the line they start on.
std::map<int, std::vector<size_t>> FieldsByLine(const pc::DataFile& file,
                                                const std::vector<const PlacedField*>& fields) {
  std::map<int, std::vector<size_t>> lines;
  for (size_t i = 0; i < fields.size(); ++i) lines[LineOf(file, *fields[i])].push_back(i);
  return lines;
}

struct Cause {
  size_t offset;
  std::string message;
};

// Reports the causes; the first carries the count and what the viewer does.
void ReportCauses(std::vector<Cause> causes, std::string_view count_words, std::string_view suffix,
                  const pc::DataFile& file, FileFindings& out) {
  for (size_t i = 0; i < causes.size(); ++i) {
    std::string message;
    if (i == 0) message = count_words;
    message += causes[i].message;
    if (i == 0) message += suffix;
    out.At(file, causes[i].offset, Severity::Error, std::move(message));
  }
}

std::string CountWords(size_t count, size_t expected) {
  return Counted(count, "field") + " where " + std::to_string(expected) + " are expected; ";
}

// Fields that share a line in a file that mostly holds one field a line: each comma (or text
// after a closing quote) that split them is a likely slip.
bool SplitFields(const SectionSchema& s, const pc::DataFile& file,
                 const std::vector<const PlacedField*>& fields, std::string_view suffix,
                 FileFindings& out) {
  const auto lines = FieldsByLine(file, fields);
  size_t single = 0;
  size_t shared = 0;
  for (const auto& [line, on_line] : lines) (on_line.size() == 1 ? single : shared) += 1;
  if (shared == 0 || single < shared) return false;
  std::vector<Cause> causes;
  size_t first_new_field = 0;
  for (const auto& [line, on_line] : lines) {
    for (size_t k = 1; k < on_line.size(); ++k) {
      const PlacedField& before = *fields[on_line[k - 1]];
      if (causes.empty()) first_new_field = on_line[k];
      const std::string also = causes.empty() ? "" : "also ";
      if (before.Place.Ending == FieldEnd::Comma) {
        causes.push_back(
            {before.Place.End, "the comma after " + Quoted(before.Text) + " " + also +
                                   "starts a new field; put the field in double quotes"});
      } else {
        causes.push_back({fields[on_line[k]]->Place.Start,
                          "the text after the closing quote of " + Quoted(before.Text) + " " +
                              also + "starts a new field; put the whole field in double quotes"});
      }
    }
  }
  const size_t count = fields.size();
  const size_t per_pass = s.FieldsPerPass();
  if (causes.size() >= count || (count - causes.size()) % per_pass != 0) return false;
  // Where the group the first slip lies in now ends, one field early.
  const size_t group_end = (first_new_field / per_pass + 1) * per_pass - 1;
  if (group_end < count) {
    causes.front().message +=
        "; " + std::string(GroupNoun(s)) + " " + std::to_string(first_new_field / per_pass + 1) +
        " now ends on line " + std::to_string(LineOf(file, *fields[group_end]));
  }
  const size_t expected = count - causes.size();
  ReportCauses(std::move(causes), CountWords(count, expected), suffix, file, out);
  return true;
}

// Lines that hold more or fewer fields than most lines do, in a file of several fields a line.
bool UnevenLines(const SectionSchema& s, const pc::DataFile& file,
                 const std::vector<const PlacedField*>& fields, std::string_view suffix,
                 FileFindings& out) {
  const auto lines = FieldsByLine(file, fields);
  std::map<size_t, size_t> lines_by_count;
  for (const auto& [line, on_line] : lines) ++lines_by_count[on_line.size()];
  size_t usual = 0;
  for (const auto& [count, how_many] : lines_by_count) {
    if (usual == 0 || how_many > lines_by_count[usual]) usual = count;
  }
  if (usual < 2) return false;
  long surplus = 0;
  std::vector<Cause> causes;
  for (const auto& [line, on_line] : lines) {
    if (on_line.size() == usual) continue;
    surplus += static_cast<long>(on_line.size()) - static_cast<long>(usual);
    const bool more = on_line.size() > usual;
    causes.push_back({fields[on_line.front()]->Place.Start,
                      "this line holds " + Counted(on_line.size(), "field") +
                          " where the others hold " + std::to_string(usual) +
                          (more ? ": a comma inside a field starts a new field, so put every "
                                  "field that holds a comma in double quotes"
                                : ": a field is missing; write an empty one as \"\"")});
  }
  const long count = static_cast<long>(fields.size());
  const long expected = count - surplus;
  const auto per_pass = static_cast<long>(s.FieldsPerPass());
  if (surplus == 0 || expected <= 0 || expected % per_pass != 0) return false;
  ReportCauses(std::move(causes), CountWords(fields.size(), static_cast<size_t>(expected)), suffix,
               file, out);
  return true;
}

bool IsBlankLine(const pc::DataFile& file, const PlacedField& field) {
  return !field.Place.Quoted && field.Text.empty() && field.Place.Ending == FieldEnd::LineEnd &&
         file.PlaceOf(field.Place.Start).Column == 1;
}

// Blank lines, each an empty field: after the last record one starts another record, inside
// one it moves every later field on.
bool BlankLines(const SectionSchema& s, const pc::DataFile& file,
                const std::vector<const PlacedField*>& fields, std::string_view suffix,
                FileFindings& out) {
  size_t last_text = fields.size();
  for (size_t i = fields.size(); i-- > 0;) {
    if (!IsBlankLine(file, *fields[i])) {
      last_text = i;
      break;
    }
  }
  std::vector<Cause> causes;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!IsBlankLine(file, *fields[i])) continue;
    const bool trailing = last_text == fields.size() || i > last_text;
    causes.push_back({fields[i]->Place.Start,
                      trailing ? "a blank line after the last " + std::string(GroupNoun(s)) +
                                     " starts another one; delete it"
                               : "this blank line is an empty field, which moves every later "
                                 "field on by one; delete it unless an empty field is meant"});
  }
  const size_t count = fields.size();
  if (causes.empty() || causes.size() >= count || (count - causes.size()) % s.FieldsPerPass() != 0)
    return false;
  const size_t expected = count - causes.size();
  ReportCauses(std::move(causes), CountWords(count, expected), suffix, file, out);
  return true;
}

// Quoted fields whose quotes run over line ends, so that several lines count as one field.
bool RunOnQuotes(const SectionSchema& s, const pc::DataFile& file,
                 const std::vector<const PlacedField*>& fields, std::string_view suffix,
                 FileFindings& out) {
  size_t swallowed = 0;
  std::vector<Cause> causes;
  for (size_t i = 0; i < fields.size(); ++i) {
    const PlacedField& field = *fields[i];
    if (!field.Place.Quoted) continue;
    const int first = file.PlaceOf(field.Place.Start).Line;
    const int last = file.PlaceOf(field.Place.End).Line;
    if (last == first) continue;
    swallowed += static_cast<size_t>(last - first);
    causes.push_back({field.Place.Start, "the double quotes of " + FieldName(s, i) +
                                             " run from line " + std::to_string(first) +
                                             " to line " + std::to_string(last) +
                                             ", so those lines are one field; close the quote "
                                             "on line " +
                                             std::to_string(first)});
  }
  const size_t count = fields.size();
  if (causes.empty() || (count + swallowed) % s.FieldsPerPass() != 0) return false;
  ReportCauses(std::move(causes), CountWords(count, count + swallowed), suffix, file, out);
  return true;
}

// Blank lines at the end of a Unix file end its data: an empty last field written as a blank
// line is lost.
bool LostBlankLines(const SectionSchema& s, const pc::DataFile& file, size_t count,
                    std::string_view suffix, FileFindings& out) {
  const size_t per_pass = s.FieldsPerPass();
  const size_t have = count % per_pass;
  const size_t missing = per_pass - have;
  if (file.IgnoredBlankLines() <= 0 || missing > static_cast<size_t>(file.IgnoredBlankLines()))
    return false;
  out.At(file, EndOfDataOffset(file), Severity::Error,
         CountWords(count, count + missing) +
             "blank lines at the end of a file without carriage "
             "returns are not read, so write " +
             FieldRange(s, count, count + missing - 1) + " as \"\"" + std::string(suffix));
  return true;
}

// An end-of-file mark with more after it, where the data ends inside a group: it cut the file.
bool MarkInsideGroup(const SectionSchema& s, const pc::DataFile& file, size_t count,
                     std::string_view suffix, FileFindings& out) {
  if (!file.EndedByMark() || file.BytesAfterMark() == 0) return false;
  const size_t per_pass = s.FieldsPerPass();
  out.At(file, EndOfDataOffset(file), Severity::Error,
         "byte 26, the end-of-file mark, ends the data here, after " +
             std::to_string(count % per_pass) + " of the " + std::to_string(per_pass) +
             " fields of " + std::string(GroupNoun(s)) + " " +
             std::to_string(count / per_pass + 1) + ", and nothing after it is read; delete it" +
             std::string(suffix));
  return true;
}

// No cause found: say where the count goes wrong and what is missing.
void CountOff(const SectionSchema& s, const pc::DataFile& file,
              const std::vector<const PlacedField*>& fields, std::string_view suffix,
              FileFindings& out) {
  const size_t count = fields.size();
  const size_t per_pass = s.FieldsPerPass();
  const size_t groups = count / per_pass;
  const size_t have = count % per_pass;
  const size_t missing_first = groups * per_pass + have;
  const size_t missing_last = (groups + 1) * per_pass - 1;
  std::string expected = std::to_string((groups + 1) * per_pass);
  if (groups > 0) expected = std::to_string(groups * per_pass) + " or " + expected;
  std::string message = Counted(count, "field") + " where " + expected +
                        " are expected: " + FieldRange(s, missing_first, missing_last) +
                        (missing_first == missing_last ? " is" : " are") +
                        " missing; every field needs its own comma or line end, an empty one "
                        "too";
  if (groups > 0) {
    message += ", or the " + std::string(GroupNoun(s)) + " from line " +
               std::to_string(LineOf(file, *fields[groups * per_pass])) + " is one too many";
  }
  out.At(file, EndOfDataOffset(file), Severity::Error, message + std::string(suffix));
}

// The field count is not a whole number of groups, so the viewer's last pass runs out of data.
void ReportFieldCount(const SectionSchema& s, const pc::DataFile& file, const FieldScan& scan,
                      std::string_view suffix, FileFindings& out) {
  const std::vector<const PlacedField*> fields = CountedFields(scan);
  if (MarkInsideGroup(s, file, fields.size(), suffix, out)) return;
  if (SplitFields(s, file, fields, suffix, out)) return;
  if (BlankLines(s, file, fields, suffix, out)) return;
  if (RunOnQuotes(s, file, fields, suffix, out)) return;
  if (LostBlankLines(s, file, fields.size(), suffix, out)) return;
  if (UnevenLines(s, file, fields, suffix, out)) return;
  CountOff(s, file, fields, suffix, out);
}

// The data ends inside a field: the viewer fails there whatever else the file holds.
void ReportBrokenField(const SectionSchema& s, const pc::DataFile& file, const FieldScan& scan,
                       std::string_view suffix, FileFindings& out) {
  const std::string field = FieldName(s, scan.Fields.size());
  if (scan.End == ScanEnd::UnclosedQuote) {
    out.At(file, scan.Broken.Place.Start, Severity::Error,
           "the double quote that opens " + field +
               " is never closed, so the rest of the file is read into it; close the field "
               "with a double quote" +
               std::string(suffix));
  } else if (file.EndedByMark()) {
    out.At(file, EndOfDataOffset(file), Severity::Error,
           "byte 26, the end-of-file mark, ends the data inside " + field + "; delete it" +
               std::string(suffix));
  } else {
    out.At(file, EndOfDataOffset(file), Severity::Error,
           "the last line has no line end, so " + field + " never ends; end the line with Enter" +
               std::string(suffix));
  }
}

// What every field read holds that the window will not show as meant: a cut, control bytes.
void ReportFieldContents(const SectionSchema& s, const pc::DataFile& file, const FieldScan& scan,
                         FileFindings& out) {
  for (size_t i = 0; i < scan.Fields.size(); ++i) {
    const PlacedField& field = scan.Fields[i];
    if (field.Place.Cut) {
      out.At(file, field.Place.Start, Severity::Warning,
             FieldName(s, i) +
                 " holds more than 255 characters; only the first 255 are kept, so shorten it");
    }
    const std::string_view text = field.Text;
    for (size_t at = 0; at < text.size(); ++at) {
      const auto byte = static_cast<uint8_t>(text[at]);
      if (byte >= 32 && byte != 127) continue;
      const size_t offset = field.Place.TextStart + at;
      if (byte == '\r' || byte == '\n') {
        size_t end = at;
        while (end < text.size() && (text[end] == '\r' || text[end] == '\n')) ++end;
        out.At(file, offset, Severity::Warning,
               "the line end inside the quotes of " + FieldName(s, i) + " shows as " +
                   Quoted(text.substr(at, end - at)) + " in the window, which cannot break a line");
        at = end - 1;
      } else if (byte == '\t') {
        out.At(file, offset, Severity::Warning,
               "a tab in " + FieldName(s, i) + " shows as " + GlyphOf(byte) + "; use spaces");
      } else {
        out.At(file, offset, Severity::Warning,
               "byte " + std::to_string(byte) + " in " + FieldName(s, i) + " shows as " +
                   (byte == 0 ? std::string("a blank") : GlyphOf(byte)) + "; delete it");
      }
    }
  }
}

std::string RecordName(const SectionSchema& s, size_t pass, size_t record) {
  if (s.RecordsPerPass > 1) return std::string(s.RecordNoun) + " " + std::to_string(record + 1);
  return pass == 0 ? "the record" : "record " + std::to_string(pass + 1);
}

// The record the viewer shows, filled from the placed fields and joined as the viewer joins it,
// then measured against its window.
template <typename Record>
void CheckShownRecords(const SectionSchema& s, const pc::DataFile& file, const FieldScan& scan,
                       size_t pass, FileFindings& out) {
  const size_t per_record = s.FieldNames.size();
  for (size_t r = 0; r < s.RecordsPerPass; ++r) {
    const size_t first = pass * s.FieldsPerPass() + r * per_record;
    Record record;
    const auto fields = resume::FieldsOf(record);
    bool empty = true;
    for (size_t i = 0; i < fields.size(); ++i) {
      *fields[i] = scan.Fields[first + i].Text;
      empty = empty && fields[i]->empty();
    }
    resume::JoinDisplayLines(record);
    const auto inside = static_cast<size_t>(s.Windows[r].InsideWidth());
    std::string shown;
    for (const resume::ShownLine& line : resume::ShownLines(record)) {
      const size_t field = first + line.First;
      if (line.Text.size() > inside) {
        const std::string what = line.Fields == 1 ? FieldName(s, field)
                                                  : "the line of " + FieldName(s, field) + " and " +
                                                        FieldName(s, field + 1);
        out.At(file, scan.Fields[field].Place.Start, Severity::Warning,
               what + " shows " + Counted(line.Text.size(), "character") + ", " +
                   std::to_string(line.Text.size() - inside) + " more than the " +
                   std::to_string(inside) +
                   " inside the window, so it covers the frame; "
                   "shorten it");
      }
      if (!line.Text.empty()) shown += (shown.empty() ? "" : " and ") + Quoted(line.Text);
    }
    if (empty) {
      out.At(file, scan.Fields[first].Place.Start, Severity::Warning,
             "every field of " + RecordName(s, pass, r) + " is empty, so its window shows " +
                 (shown.empty() ? std::string("nothing but its caption") : "only " + shown));
    }
  }
}

std::string EmptyFileWords(const SectionSchema& s) {
  if (s.DosName == resume::kWorkFiles[0]) {
    return "holds no data, so the viewer reads no work file and the four work windows are "
           "empty";
  }
  return "holds no data, so its window shows an empty record";
}

// Every file but the later work files: read to the end of its data.
size_t CheckWholeFile(const SectionSchema& s, const pc::DataFile& file, const FieldScan& scan,
                      FileFindings& out) {
  const size_t per_pass = s.FieldsPerPass();
  const std::string suffix = ViewerEnds(kPastEnd, s.Part);
  if (scan.End != ScanEnd::EndOfData) ReportBrokenField(s, file, scan, suffix, out);
  // Past an unclosed quote or an end-of-file mark there is nothing left to count.
  if (scan.End == ScanEnd::UnclosedQuote || (scan.End == ScanEnd::NoLineEnd && file.EndedByMark()))
    return scan.Fields.size() / per_pass;
  const size_t count = CountedFields(scan).size();
  if (count == 0) {
    out.Whole(Severity::Warning, EmptyFileWords(s));
  } else if (count % per_pass != 0) {
    ReportFieldCount(s, file, scan, suffix, out);
  } else {
    const size_t groups = count / per_pass;
    if (groups > 1) {
      const PlacedField& last = scan.Fields[(groups - 1) * per_pass];
      out.At(file, last.Place.Start, Severity::Warning,
             "the file holds " + std::to_string(groups) + " " + std::string(GroupNoun(s)) +
                 "s of " + std::to_string(per_pass) + " fields; only the last, from line " +
                 std::to_string(LineOf(file, last)) + ", is shown, so keep just the one");
    }
    if (scan.End == ScanEnd::EndOfData) s.CheckShown(s, file, scan, groups - 1, out);
    if (file.IgnoredBlankLines() > 0) {
      out.At(file, EndOfDataOffset(file), Severity::Warning,
             Counted(static_cast<size_t>(file.IgnoredBlankLines()), "blank line") + " at the end " +
                 (file.IgnoredBlankLines() == 1 ? "is" : "are") +
                 " not read, as a file without carriage returns ends at its last line; an "
                 "empty last field is written as \"\"");
    }
  }
  return scan.Fields.size() / per_pass;
}

// resume$.wk2 to resume$.wk4: the viewer reads exactly as many records from each as
// resume$.wk1 holds, never testing their own end.
size_t CheckLaterWorkFile(const SectionSchema& s, const pc::DataFile& file, const FieldScan& scan,
                          size_t passes, FileFindings& out) {
  const size_t per_pass = s.FieldsPerPass();
  const size_t needed = passes * per_pass;
  const size_t count = scan.Fields.size();
  const std::string first_file(resume::kWorkFiles[0]);
  if (count >= needed) {
    const bool more = count > needed || scan.End != ScanEnd::EndOfData;
    if (passes == 0) {
      if (more) {
        out.Whole(Severity::Warning, "none of it is shown: " + first_file +
                                         " holds no record, and the viewer reads as many "
                                         "records from each work file as it holds");
      }
      return 0;
    }
    if (more) {
      const PlacedField& rest = count > needed ? scan.Fields[needed] : scan.Broken;
      out.At(file, rest.Place.Start, Severity::Warning,
             "the viewer reads only " + Counted(passes, "record") + " from this file, as many as " +
                 first_file + " holds; the rest, from line " + std::to_string(LineOf(file, rest)) +
                 ", is never shown");
    } else if (passes > 1) {
      const PlacedField& last = scan.Fields[needed - per_pass];
      out.At(file, last.Place.Start, Severity::Warning,
             "the file holds " + std::to_string(passes) + " records of " +
                 std::to_string(per_pass) + " fields; only the last, from line " +
                 std::to_string(LineOf(file, last)) + ", is shown, so keep just the one");
    }
    s.CheckShown(s, file, scan, passes - 1, out);
    return passes;
  }
  const std::string suffix = ViewerEnds(kPastEnd, s.Part);
  if (scan.End != ScanEnd::EndOfData) {
    ReportBrokenField(s, file, scan, suffix, out);
  } else if (count % per_pass == 0) {
    out.At(file, EndOfDataOffset(file), Severity::Error,
           "the file holds " + Counted(count / per_pass, "record") + " where " + first_file +
               " holds " + std::to_string(passes) +
               ": the viewer takes one record from every work file at a time, so each needs "
               "as many as " +
               first_file + suffix);
  } else {
    ReportFieldCount(s, file, scan, suffix, out);
  }
  return count / per_pass;
}

constexpr std::array<SectionSchema, 8> kSectionFiles{{
    {resume::kPersonalFile, resume::ResumePart::Personal, resume::kPersonalFieldNames, 1, "",
     resume::kPersonalWindows, CheckShownRecords<resume::PersonalRecord>},
    {resume::kObjectiveFile, resume::ResumePart::Objective, resume::kObjectiveFieldNames, 1, "",
     resume::kObjectiveWindows, CheckShownRecords<resume::ObjectiveRecord>},
    {resume::kEducationFile, resume::ResumePart::Education, resume::kEducationFieldNames,
     resume::kSchoolCount, "school", resume::kEducationWindows,
     CheckShownRecords<resume::EducationRecord>},
    {resume::kWorkFiles[0], resume::ResumePart::Work, resume::kWorkFieldNames, 1, "",
     std::span(resume::kWorkWindows).subspan(0, 1), CheckShownRecords<resume::WorkRecord>},
    {resume::kWorkFiles[1], resume::ResumePart::Work, resume::kWorkFieldNames, 1, "",
     std::span(resume::kWorkWindows).subspan(1, 1), CheckShownRecords<resume::WorkRecord>},
    {resume::kWorkFiles[2], resume::ResumePart::Work, resume::kWorkFieldNames, 1, "",
     std::span(resume::kWorkWindows).subspan(2, 1), CheckShownRecords<resume::WorkRecord>},
    {resume::kWorkFiles[3], resume::ResumePart::Work, resume::kWorkFieldNames, 1, "",
     std::span(resume::kWorkWindows).subspan(3, 1), CheckShownRecords<resume::WorkRecord>},
    {resume::kReferencesFile, resume::ResumePart::References, resume::kReferenceFieldNames,
     resume::kReferenceCount, "reference", resume::kReferenceWindows,
     CheckShownRecords<resume::ReferenceRecord>},
}};

}  // namespace

std::span<const SectionSchema> SectionSchemas() {
  return kSectionFiles;
}

size_t CheckSectionFile(const SectionSchema& section, const pc::DataFile& file,
                        const FieldScan& scan, std::optional<size_t> passes_read,
                        FileFindings& out) {
  ReportFieldContents(section, file, scan, out);
  if (passes_read) return CheckLaterWorkFile(section, file, scan, *passes_read, out);
  const size_t passes = CheckWholeFile(section, file, scan, out);
  if (file.EndedByMark() && file.BytesAfterMark() > 0 && !out.HasError()) {
    out.At(file, EndOfDataOffset(file), Severity::Warning,
           "byte 26, the end-of-file mark, ends the data here; the " +
               Counted(file.BytesAfterMark(), "byte") + " after it are never read");
  }
  return passes;
}

}  // namespace check
