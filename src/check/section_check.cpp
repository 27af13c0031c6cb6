// A section file is read in groups of a fixed field count, and the viewer shows the last whole
// group: the count is checked here (its causes in count_causes.cpp), then what the windows of
// that group will show.
#include "check/section_check.h"

#include <array>
#include <string>
#include <vector>

#include "check/count_causes.h"
#include "pc/run_time_error.h"
#include "resume/file_names.h"
#include "resume/section_records.h"

namespace check {
namespace {

// The run-time error that ViewerEnds is given for a file whose data runs out in the middle of a
// read.
constexpr int16_t kPastEnd = pc::kInputPastEnd;

}  // namespace

// The word for one pass of the viewer's reading, so that a pass of one record is not called a
// group in messages.
std::string_view GroupNoun(const SectionSchema& s) {
  return s.records_per_pass == 1 ? "record" : "group";
}

// "field 3 (city)", "field 7 (city of school 2)", "field 3 (city) of record 2"
std::string FieldName(const SectionSchema& s, size_t index) {
  // The index counts from 0 through the whole file, the printed numbers from 1. With 4 field names
  // and 8 fields a pass, index 14 is pass 1 and place 6 in it: "field 7", the third name, of the
  // second record, " of group 2".
  const size_t per_pass = s.FieldsPerPass();
  const size_t pass = index / per_pass;
  const size_t in_pass = index % per_pass;
  const size_t per_record = s.field_names.size();
  std::string name = "field " + std::to_string(in_pass + 1) + " (" +
                     std::string(s.field_names[in_pass % per_record]);
  if (s.records_per_pass > 1)
    name += " of " + std::string(s.record_noun) + " " + std::to_string(in_pass / per_record + 1);
  name += ")";
  if (pass > 0) name += " of " + std::string(GroupNoun(s)) + " " + std::to_string(pass + 1);
  return name;
}

// "name, street, city, ..." or "2 references of name, address, city and state"
std::string SectionContents(const SectionSchema& s) {
  std::string names;
  for (size_t i = 0; i < s.field_names.size(); ++i) {
    // The last name is joined with "and", the ones before it with commas: "a, b and c". A single
    // name gets neither.
    if (i > 0) names += i + 1 == s.field_names.size() ? " and " : ", ";
    names += s.field_names[i];
  }
  if (s.records_per_pass == 1) return names;
  return std::to_string(s.records_per_pass) + " " + std::string(s.record_noun) + "s of " + names;
}

// Both ends are included, so a range of one field is written as that field alone.
std::string FieldRange(const SectionSchema& s, size_t first, size_t last) {
  if (first == last) return FieldName(s, first);
  return FieldName(s, first) + " to " + FieldName(s, last);
}

namespace {

// One past the last byte of data, where findings about how the data ends are placed. When byte 26
// ended the data, this is the place of that mark.
size_t EndOfDataOffset(const pc::DataFile& file) {
  return file.Data().size();
}

// The data ends inside a field: the viewer fails there whatever else the file holds.
void ReportBrokenField(const SectionSchema& s, const pc::DataFile& file, const FieldScan& scan,
                       std::string_view suffix, FileFindings& out) {
  // The complete fields have the indexes 0 to Count() - 1, so Count() is the index of the one left
  // unfinished.
  const std::string field = FieldName(s, scan.Count());
  // The unclosed quote is asked about before the mark, since the place to mend is where the field
  // opens, not where the data happens to stop.
  if (scan.end == ScanEnd::kUnclosedQuote) {
    out.At(file, scan.broken.place.start, Severity::kError,
           "the double quote that opens " + field +
               " is never closed, so the rest of the file is read into it; close the field "
               "with a double quote" +
               std::string(suffix));
  } else if (file.EndedByMark()) {
    out.At(file, EndOfDataOffset(file), Severity::kError,
           "byte 26, the end-of-file mark, ends the data inside " + field + "; delete it" +
               std::string(suffix));
  } else {
    out.At(file, EndOfDataOffset(file), Severity::kError,
           "the last line has no line end, so " + field + " never ends; end the line with Enter" +
               std::string(suffix));
  }
}

// What every field read holds that the window will not show as meant: a cut, control bytes.
void ReportFieldContents(const SectionSchema& s, const pc::DataFile& file, const FieldScan& scan,
                         FileFindings& out) {
  // Goes through every complete field, also those of groups that are not shown. The unfinished
  // field is not among them; ReportBrokenField speaks of that one.
  for (size_t i = 0; i < scan.Count(); ++i) {
    const PlacedField field = scan.Field(i);
    if (field.place.cut) {
      out.Add(Series::kCutField, file.PlaceOf(field.place.start), Severity::kWarning, [&] {
        return FieldName(s, i) +
               " holds more than 255 characters; only the first 255 are kept, so shorten it";
      });
    }
    const std::string_view text = field.text;
    for (size_t at = 0; at < text.size(); ++at) {
      // Without the cast, characters from 128 up could be negative where char is signed, and
      // accented letters and line-drawing glyphs would pass for control bytes below 32.
      const auto byte = static_cast<uint8_t>(text[at]);
      if (byte >= 32 && byte != 127) continue;
      // Counted from text_start and not from start, which may be the opening quote, so that the
      // place is that of the byte itself.
      const pc::TextPlace place = file.PlaceOf(field.place.text_start + at);
      if (byte == '\r' || byte == '\n') {
        // A run of carriage returns and line feeds is one finding, so the pair CR LF is not
        // reported twice.
        size_t end = at;
        while (end < text.size() && (text[end] == '\r' || text[end] == '\n')) ++end;
        out.Add(Series::kLineEndInQuotes, place, Severity::kWarning, [&] {
          return "the line end inside the quotes of " + FieldName(s, i) + " shows as " +
                 Quoted(text.substr(at, end - at)) + " in the window, which cannot break a line";
        });
        // The loop adds one more: for CR LF at 10 and 11, end is 12, at becomes 11 and the next
        // byte looked at is 12.
        at = end - 1;
      } else if (byte == '\t') {
        out.Add(Series::kTabInField, place, Severity::kWarning, [&] {
          return "a tab in " + FieldName(s, i) + " shows as " + GlyphOf(byte) + "; use spaces";
        });
      } else {
        out.Add(Series::kByteInField, place, Severity::kWarning, [&] {
          // Byte 0 is described in words, the others by their glyph.
          return "byte " + std::to_string(byte) + " in " + FieldName(s, i) + " shows as " +
                 (byte == 0 ? std::string("a blank") : GlyphOf(byte)) + "; delete it";
        });
      }
    }
  }
}

// With several records to a group the number is the place within the group and the pass is left
// out; otherwise the pass is the number, and the first is just "the record".
std::string RecordName(const SectionSchema& s, size_t pass, size_t record) {
  if (s.records_per_pass > 1) return std::string(s.record_noun) + " " + std::to_string(record + 1);
  return pass == 0 ? "the record" : "record " + std::to_string(pass + 1);
}

// The record the viewer shows, filled from the placed fields and joined as the viewer joins it,
// then measured against its window.
template <typename Record>
void CheckShownRecords(const SectionSchema& s, const pc::DataFile& file, const FieldScan& scan,
                       size_t pass, FileFindings& out) {
  // Every field of the pass must be complete in the scan, as each is fetched by index without a
  // test. Both callers make sure of it before they call through check_shown.
  const size_t per_record = s.field_names.size();
  for (size_t r = 0; r < s.records_per_pass; ++r) {
    // With 8 fields a pass and 4 a record, the second record of pass 1 starts at field 8 + 4 = 12.
    const size_t first = pass * s.FieldsPerPass() + r * per_record;
    Record record;
    // These point into record, so writing through them fills it. That has to be done before the
    // display lines are joined from it.
    const auto fields = resume::FieldsOf(record);
    bool empty = true;
    for (size_t i = 0; i < fields.size(); ++i) {
      *fields[i] = scan.Field(first + i).text;
      // Judged on the fields as read, before joining, because a record of empty fields may still
      // show some text, which the message below then quotes.
      empty = empty && fields[i]->empty();
    }
    resume::JoinDisplayLines(record);
    // Each record of a group has its own window, found by its place in the group.
    const auto inside = static_cast<size_t>(s.windows[r].InsideWidth());
    std::string shown;
    for (const resume::ShownLine& line : resume::ShownLines(record)) {
      // A shown line counts its first field from the start of its record, so the record's own
      // start is added to get an index into the scan.
      const size_t field = first + line.first;
      if (line.text.size() > inside) {
        // A line not made from one field is named by two neighbours, the first and the one after
        // it. A line of 34 characters in a window 30 wide is reported as 4 more than the 30.
        const std::string what = line.fields == 1 ? FieldName(s, field)
                                                  : "the line of " + FieldName(s, field) + " and " +
                                                        FieldName(s, field + 1);
        out.At(file, scan.Field(field).place.start, Severity::kWarning,
               what + " shows " + Counted(line.text.size(), "character") + ", " +
                   std::to_string(line.text.size() - inside) + " more than the " +
                   std::to_string(inside) +
                   " inside the window, so it covers the frame; "
                   "shorten it");
      }
      // Gathers the lines that have text, each quoted and joined by "and", for the message on an
      // empty record.
      if (!line.text.empty()) shown += (shown.empty() ? "" : " and ") + Quoted(line.text);
    }
    if (empty) {
      out.At(file, scan.Field(first).place.start, Severity::kWarning,
             "every field of " + RecordName(s, pass, r) + " is empty, so its window shows " +
                 (shown.empty() ? std::string("nothing but its caption") : "only " + shown));
    }
  }
}

// Only the first work file comes here among the four, as the later ones are checked against its
// count instead. It has words of its own because its being empty leaves all the work windows
// empty.
std::string EmptyFileWords(const SectionSchema& s) {
  if (s.dos_name == resume::kWorkFiles[0]) {
    return "holds no data, so the viewer reads no work file and the four work windows are "
           "empty";
  }
  return "holds no data, so its window shows an empty record";
}

// Every file but the later work files: read to the end of its data.
size_t CheckWholeFile(const SectionSchema& s, const pc::DataFile& file, const FieldScan& scan,
                      FileFindings& out) {
  const size_t per_pass = s.FieldsPerPass();
  // Ends each error message with what becomes of the viewer. The warnings do without it, as they
  // are about what is shown and not about a failed read.
  const std::string suffix = ViewerEnds(kPastEnd, s.part);
  if (scan.end != ScanEnd::kEndOfData) ReportBrokenField(s, file, scan, suffix, out);
  // Past an unclosed quote or an end-of-file mark there is nothing left to count.
  if (scan.end == ScanEnd::kUnclosedQuote ||
      (scan.end == ScanEnd::kNoLineEnd && file.EndedByMark()))
    return scan.Count() / per_pass;
  // A last line that merely lacks its line end still comes this far, so a wrong field count is
  // reported beside it.
  const size_t count = CountedFields(scan).Size();
  if (count == 0) {
    out.Whole(Severity::kWarning, EmptyFileWords(s));
  } else if (count % per_pass != 0) {
    ReportFieldCount(s, file, scan, suffix, out);
  } else {
    // The count is a whole multiple here and not 0, so there is at least one group and groups - 1
    // cannot wrap around.
    const size_t groups = count / per_pass;
    if (groups > 1) {
      // The first field of the last group: with 3 groups of 8 fields, field 16.
      const PlacedField last = scan.Field((groups - 1) * per_pass);
      out.At(file, last.place.start, Severity::kWarning,
             "the file holds " + std::to_string(groups) + " " + std::string(GroupNoun(s)) +
                 "s of " + std::to_string(per_pass) + " fields; only the last, from line " +
                 std::to_string(last.line) + ", is shown, so keep just the one");
    }
    // After a broken end the viewer fails before showing anything, and the last group may lack a
    // complete field, so its windows are measured only when the scan reached the end of the data.
    if (scan.end == ScanEnd::kEndOfData) s.check_shown(s, file, scan, groups - 1, out);
    if (file.IgnoredBlankLines() > 0) {
      out.At(file, EndOfDataOffset(file), Severity::kWarning,
             Counted(static_cast<size_t>(file.IgnoredBlankLines()), "blank line") + " at the end " +
                 (file.IgnoredBlankLines() == 1 ? "is" : "are") +
                 " not read, as a file without carriage returns ends at its last line; an "
                 "empty last field is written as \"\"");
    }
  }
  // Whole groups of complete fields; the division drops a started group. For the first work file
  // this is the number of passes the later ones are held against.
  return scan.Count() / per_pass;
}

// resume$.wk2 to resume$.wk4: the viewer reads exactly as many records from each as
// resume$.wk1 holds, never testing their own end.
size_t CheckLaterWorkFile(const SectionSchema& s, const pc::DataFile& file, const FieldScan& scan,
                          size_t passes, FileFindings& out) {
  const size_t per_pass = s.FieldsPerPass();
  // The fields the viewer will ask this file for: 2 passes of 5 fields need 10, whatever the file
  // itself holds.
  const size_t needed = passes * per_pass;
  const size_t count = scan.Count();
  const std::string first_file(resume::kWorkFiles[0]);
  if (count >= needed) {
    // An unfinished field behind the needed ones counts as more, not as an error, because the
    // viewer stops reading before it gets there.
    const bool more = count > needed || scan.end != ScanEnd::kEndOfData;
    // With no passes, needed is 0 and every file lands here. It must return before the lines
    // below, where passes - 1 and needed - per_pass would wrap around.
    if (passes == 0) {
      if (more) {
        out.Whole(Severity::kWarning, "none of it is shown: " + first_file +
                                          " holds no record, and the viewer reads as many "
                                          "records from each work file as it holds");
      }
      return 0;
    }
    if (more) {
      // The first thing left unread: the next complete field, or, when exactly the needed number
      // are complete, the unfinished one after them.
      const PlacedField rest = count > needed ? scan.Field(needed) : scan.broken;
      out.At(file, rest.place.start, Severity::kWarning,
             "the viewer reads only " + Counted(passes, "record") + " from this file, as many as " +
                 first_file + " holds; the rest, from line " + std::to_string(rest.line) +
                 ", is never shown");
    } else if (passes > 1) {
      // Each pass replaces the one before, so the record shown is the last: with 2 passes of 5
      // fields it starts at field 5.
      const PlacedField last = scan.Field(needed - per_pass);
      out.At(file, last.place.start, Severity::kWarning,
             "the file holds " + std::to_string(passes) + " records of " +
                 std::to_string(per_pass) + " fields; only the last, from line " +
                 std::to_string(last.line) + ", is shown, so keep just the one");
    }
    // Measures the last record the viewer reads, which is not the last in the file when there are
    // more.
    s.check_shown(s, file, scan, passes - 1, out);
    return passes;
  }
  // From here on the file has too few fields, so the viewer runs past its end. One cause is named:
  // an unfinished field first, then whole records that are too few, then a count that does not
  // come out even.
  const std::string suffix = ViewerEnds(kPastEnd, s.part);
  if (scan.end != ScanEnd::kEndOfData) {
    ReportBrokenField(s, file, scan, suffix, out);
  } else if (count % per_pass == 0) {
    out.At(file, EndOfDataOffset(file), Severity::kError,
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

// One row for each file, its values in the order of SectionSchema's members. The record type given
// to CheckShownRecords must have as many fields as the row has field names, or the indexes into
// the scan drift. The noun is empty where a pass is one record, since it is then not used in the
// names built here. Each work file gets a span of just its own window, so that record 0 finds it.
constexpr std::array<SectionSchema, 8> kSectionFiles{{
    {resume::kPersonalFile, resume::ResumePart::kPersonal, resume::kPersonalFieldNames, 1, "",
     resume::kPersonalWindows, CheckShownRecords<resume::PersonalRecord>},
    {resume::kObjectiveFile, resume::ResumePart::kObjective, resume::kObjectiveFieldNames, 1, "",
     resume::kObjectiveWindows, CheckShownRecords<resume::ObjectiveRecord>},
    {resume::kEducationFile, resume::ResumePart::kEducation, resume::kEducationFieldNames,
     resume::kSchoolCount, "school", resume::kEducationWindows,
     CheckShownRecords<resume::EducationRecord>},
    {resume::kWorkFiles[0], resume::ResumePart::kWork, resume::kWorkFieldNames, 1, "",
     std::span(resume::kWorkWindows).subspan(0, 1), CheckShownRecords<resume::WorkRecord>},
    {resume::kWorkFiles[1], resume::ResumePart::kWork, resume::kWorkFieldNames, 1, "",
     std::span(resume::kWorkWindows).subspan(1, 1), CheckShownRecords<resume::WorkRecord>},
    {resume::kWorkFiles[2], resume::ResumePart::kWork, resume::kWorkFieldNames, 1, "",
     std::span(resume::kWorkWindows).subspan(2, 1), CheckShownRecords<resume::WorkRecord>},
    {resume::kWorkFiles[3], resume::ResumePart::kWork, resume::kWorkFieldNames, 1, "",
     std::span(resume::kWorkWindows).subspan(3, 1), CheckShownRecords<resume::WorkRecord>},
    {resume::kReferencesFile, resume::ResumePart::kReferences, resume::kReferenceFieldNames,
     resume::kReferenceCount, "reference", resume::kReferenceWindows,
     CheckShownRecords<resume::ReferenceRecord>},
}};

}  // namespace

// The table lasts as long as the program, so the span may be kept.
std::span<const SectionSchema> SectionSchemas() {
  return kSectionFiles;
}

size_t CheckSectionFile(const SectionSchema& section, const pc::DataFile& file,
                        const FieldScan& scan, std::optional<size_t> passes_read,
                        FileFindings& out) {
  // Comes first and for every file, as bytes that show wrongly do so however the fields are
  // counted.
  ReportFieldContents(section, file, scan, out);
  // A value, even 0, means a later work file, to be held against that many passes; no value means
  // the file is read to its own end.
  if (passes_read) return CheckLaterWorkFile(section, file, scan, *passes_read, out);
  const size_t passes = CheckWholeFile(section, file, scan, out);
  // Left out when there is an error already, so that a mark that broke a field is not reported a
  // second time. A mark with nothing after it loses no data and gets no finding here.
  if (file.EndedByMark() && file.BytesAfterMark() > 0 && !out.HasError()) {
    out.At(file, EndOfDataOffset(file), Severity::kWarning,
           "byte 26, the end-of-file mark, ends the data here; the " +
               Counted(file.BytesAfterMark(), "byte") + " after it are never read");
  }
  return passes;
}

}  // namespace check
