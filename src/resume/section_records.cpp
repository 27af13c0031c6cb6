// Reading a section: close everything, open the section's file(s), read whole passes until the
// (first) file's data ends, then join the display lines from the last pass.
#include "resume/section_records.h"

#include <span>
#include <tuple>
#include <utility>

#include "resume/field_reader.h"
#include "resume/resume_file.h"

namespace resume {
namespace {

// Assigning into the existing string keeps its storage from the previous display.
void Join(std::string& line, std::string_view first, std::string_view separator,
          std::string_view second) {
  // `line` loses its old text here, so `second` must not be a view into it. Empty parts still get
  // the separator, as in " to " for a job with no dates.
  line.assign(first);
  line.append(separator);
  line.append(second);
}

void Prefix(std::string& line, std::string_view prefix, std::string_view field) {
  // The prefix is kept even when the field is empty.
  line.assign(prefix);
  line.append(field);
}

// Joined lines are not in FieldsOf and so are not emptied here; JoinDisplayLines replaces them
// after reading.
template <typename Record>
void Clear(std::span<Record> records) {
  for (Record& record : records) {
    for (std::string* field : FieldsOf(record)) field->clear();
  }
}

// Takes one field from the file for each entry of FieldsOf, in that order, with no test for the
// end of data in between.
template <typename Record>
void ReadPass(pc::DataFile& file, Record& record) {
  for (std::string* field : FieldsOf(record)) ReadField(file, *field);
}

// Overload resolution sends each record to the function for its own type, declared in the header,
// so this template does not call itself.
template <typename Record>
void JoinDisplayLines(std::span<Record> records) {
  for (Record& record : records) JoinDisplayLines(record);
}

// One file whose pass fills the given records one after another.
template <typename Record>
void ReadSection(pc::DosFiles& files, std::string_view name, std::span<Record> records) {
  // Everything opened earlier is closed first, so no DataFile reference may be kept across a call.
  files.CloseAll();
  pc::DataFile& file = OpenResumeFile(files, name);
  // Comes after opening, so that a failed open leaves the last read's fields in place, and before
  // the loop, so that a file with no data gives empty ones.
  Clear(records);
  // The end is tested only between whole passes. For two schools a pass is ten fields, so a file
  // of 20 runs twice and the second ten remain.
  while (!EndOfData(file)) {
    for (Record& record : records) ReadPass(file, record);
  }
  JoinDisplayLines(records);
}

}  // namespace

// These positions are what ShownLine's `first` counts and what kPersonalFieldNames is indexed by,
// so a change of order must be made in all three places. The pointers reach into `r` and last no
// longer than it does.
std::array<std::string*, 7> FieldsOf(PersonalRecord& r) {
  return {&r.NameLine,       &r.StreetLine,    &r.City,         &r.State,
          &r.PostalCodeLine, &r.HomeTelephone, &r.WorkTelephone};
}

std::array<std::string*, 4> FieldsOf(ReferenceRecord& r) {
  return {&r.NameLine, &r.AddressLine, &r.City, &r.State};
}

std::array<std::string*, 5> FieldsOf(EducationRecord& r) {
  return {&r.FirstLine, &r.City, &r.State, &r.FirstDetailLine, &r.SecondDetailLine};
}

// The description lines are listed one by one, as fields 6 to 9 counting from 0.
std::array<std::string*, 10> FieldsOf(WorkRecord& r) {
  return {&r.EmployerLine,
          &r.From,
          &r.To,
          &r.City,
          &r.State,
          &r.PositionLine,
          &r.DescriptionLines[0],
          &r.DescriptionLines[1],
          &r.DescriptionLines[2],
          &r.DescriptionLines[3]};
}

std::array<std::string*, 4> FieldsOf(ObjectiveRecord& r) {
  return {&r.Lines[0], &r.Lines[1], &r.Lines[2], &r.Lines[3]};
}

// A tool that fills the fields itself must call this afterwards, or the joined lines still show
// the earlier text.
void JoinDisplayLines(PersonalRecord& r) {
  Join(r.CityLine, r.City, ", ", r.State);
  Prefix(r.HomeTelephoneLine, "H. ", r.HomeTelephone);
  Prefix(r.WorkTelephoneLine, "W. ", r.WorkTelephone);
}

void JoinDisplayLines(ReferenceRecord& r) {
  Join(r.CityLine, r.City, ", ", r.State);
}

void JoinDisplayLines(EducationRecord& r) {
  Join(r.CityLine, r.City, ", ", r.State);
}

// From "1990" and To "1995" give "1990 to 1995".
void JoinDisplayLines(WorkRecord& r) {
  Join(r.PeriodLine, r.From, " to ", r.To);
  Join(r.CityLine, r.City, ", ", r.State);
}

// Does nothing, but JoinDisplayLines for a span needs an overload for every record type.
void JoinDisplayLines(ObjectiveRecord&) {}  // its lines are shown as read

// The texts are views into `r`, so use them before the record is changed or destroyed, and join
// its display lines first. The city line shows two fields, 2 and 3, which is why the postal code
// on the next row starts at field 4.
std::array<ShownLine, 6> ShownLines(const PersonalRecord& r) {
  return {{{2, r.NameLine, 0},
           {3, r.StreetLine, 1},
           {4, r.CityLine, 2, 2},
           {5, r.PostalCodeLine, 4},
           {6, r.HomeTelephoneLine, 5},
           {7, r.WorkTelephoneLine, 6}}};
}

std::array<ShownLine, 3> ShownLines(const ReferenceRecord& r) {
  return {{{2, r.NameLine, 0}, {3, r.AddressLine, 1}, {4, r.CityLine, 2, 2}}};
}

// The city line covers fields 1 and 2, so the first detail line is field 3 although it is only the
// third line shown.
std::array<ShownLine, 4> ShownLines(const EducationRecord& r) {
  return {{{2, r.FirstLine, 0},
           {3, r.CityLine, 1, 2},
           {4, r.FirstDetailLine, 3},
           {5, r.SecondDetailLine, 4}}};
}

// Rows 5 and 7 stay blank, setting the position and the description apart.
std::array<ShownLine, 8> ShownLines(const WorkRecord& r) {
  // Two joined lines put rows and fields out of step: the period covers fields 1 and 2, the city 3
  // and 4, and the position is field 5 on row 6.
  return {{{2, r.EmployerLine, 0},
           {3, r.PeriodLine, 1, 2},
           {4, r.CityLine, 3, 2},
           {6, r.PositionLine, 5},
           {8, r.DescriptionLines[0], 6},
           {9, r.DescriptionLines[1], 7},
           {10, r.DescriptionLines[2], 8},
           {11, r.DescriptionLines[3], 9}}};
}

// Nothing is joined here, so each row is simply the field number plus 2, below the top border and
// one blank row.
std::array<ShownLine, 4> ShownLines(const ObjectiveRecord& r) {
  return {{{2, r.Lines[0], 0}, {3, r.Lines[1], 1}, {4, r.Lines[2], 2}, {5, r.Lines[3], 3}}};
}

// These stop the build if a record gains or loses a field without its name table following. They
// compare only the counts, so the order of the names must be kept in step by hand. declval is used
// only inside decltype, so no record is created.
static_assert(kPersonalFieldNames.size() ==
              std::tuple_size_v<decltype(FieldsOf(std::declval<PersonalRecord&>()))>);
static_assert(kReferenceFieldNames.size() ==
              std::tuple_size_v<decltype(FieldsOf(std::declval<ReferenceRecord&>()))>);
static_assert(kEducationFieldNames.size() ==
              std::tuple_size_v<decltype(FieldsOf(std::declval<EducationRecord&>()))>);
static_assert(kWorkFieldNames.size() ==
              std::tuple_size_v<decltype(FieldsOf(std::declval<WorkRecord&>()))>);
static_assert(kObjectiveFieldNames.size() ==
              std::tuple_size_v<decltype(FieldsOf(std::declval<ObjectiveRecord&>()))>);

// The span of one lets the single record go through the same template as the arrays.
void ReadPersonal(pc::DosFiles& files, PersonalRecord& record) {
  ReadSection(files, kPersonalFile, std::span<PersonalRecord>(&record, 1));
}

void ReadReferences(pc::DosFiles& files, ReferenceRecords& records) {
  ReadSection(files, kReferencesFile, std::span<ReferenceRecord>(records));
}

void ReadEducation(pc::DosFiles& files, EducationRecords& records) {
  ReadSection(files, kEducationFile, std::span<EducationRecord>(records));
}

void ReadObjective(pc::DosFiles& files, ObjectiveRecord& record) {
  ReadSection(files, kObjectiveFile, std::span<ObjectiveRecord>(&record, 1));
}

void ReadWork(pc::DosFiles& files, WorkRecords& records) {
  // Done once for all four files; calling ReadSection for each would close the one opened before.
  files.CloseAll();
  std::array<pc::DataFile*, kWorkCount> work_files{};
  // All four are opened before any record is cleared, so an error on the fourth still leaves the
  // previous jobs' fields untouched.
  for (size_t i = 0; i < kWorkCount; ++i) work_files[i] = &OpenResumeFile(files, kWorkFiles[i]);
  Clear(std::span<WorkRecord>(records));
  // Record i always comes from file i. The first file alone sets the number of passes, so further
  // records in the other three are left unread.
  while (!EndOfData(*work_files[0])) {
    for (size_t i = 0; i < kWorkCount; ++i) ReadPass(*work_files[i], records[i]);
  }
  JoinDisplayLines(std::span<WorkRecord>(records));
}

}  // namespace resume
