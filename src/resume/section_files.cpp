// Reading a section: close everything, open the section's file(s), read whole passes until the
// (first) file's data ends, then join the display lines from the last pass.
#include "resume/section_files.h"

#include <span>

#include "resume/field_reader.h"
#include "resume/resume_file.h"

namespace resume {
namespace {

// A record's fields in file order; one list serves both clearing and reading.
template <size_t N>
using FieldList = std::array<std::string*, N>;

// The order is the file's order: moving an entry here changes which line of the file fills which
// member. CityLine and the two telephone lines are left out because they are joined later, not
// read. The pointers are good only while the record stays where it is.
FieldList<7> Fields(PersonalRecord& r) {
  return {&r.NameLine,       &r.StreetLine,    &r.City,         &r.State,
          &r.PostalCodeLine, &r.HomeTelephone, &r.WorkTelephone};
}

// Four fields a record, so one pass over both references takes eight.
FieldList<4> Fields(ReferenceRecord& r) {
  return {&r.NameLine, &r.AddressLine, &r.City, &r.State};
}

FieldList<5> Fields(EducationRecord& r) {
  return {&r.FirstLine, &r.City, &r.State, &r.FirstDetailLine, &r.SecondDetailLine};
}

// Each description line is a field of its own, which makes ten for one job.
FieldList<10> Fields(WorkRecord& r) {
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

FieldList<4> Fields(ObjectiveRecord& r) {
  return {&r.Lines[0], &r.Lines[1], &r.Lines[2], &r.Lines[3]};
}

// Assigning into the existing string keeps its storage from the previous display.
void Join(std::string& line, std::string_view first, std::string_view separator,
          std::string_view second) {
  // The old text is overwritten first, so `second` must not point into `line`. The separator is
  // added even between empty parts: an empty city and state give ", ".
  line.assign(first);
  line.append(separator);
  line.append(second);
}

void Prefix(std::string& line, std::string_view prefix, std::string_view field) {
  line.assign(prefix);
  line.append(field);
}

// Must run after the last pass, since it copies the fields: "Anytown" and "NY" become "Anytown,
// NY". An empty telephone still shows its "H. " or "W. ".
void BuildDisplayLines(PersonalRecord& r) {
  Join(r.CityLine, r.City, ", ", r.State);
  Prefix(r.HomeTelephoneLine, "H. ", r.HomeTelephone);
  Prefix(r.WorkTelephoneLine, "W. ", r.WorkTelephone);
}

void BuildDisplayLines(ReferenceRecord& r) {
  Join(r.CityLine, r.City, ", ", r.State);
}

void BuildDisplayLines(EducationRecord& r) {
  Join(r.CityLine, r.City, ", ", r.State);
}

void BuildDisplayLines(WorkRecord& r) {
  Join(r.PeriodLine, r.From, " to ", r.To);
  Join(r.CityLine, r.City, ", ", r.State);
}

// The empty overload is still needed, because the template below calls BuildDisplayLines for
// whatever record type it is given.
void BuildDisplayLines(ObjectiveRecord&) {}  // its lines are shown as read

// Empties only the fields that are read; the joined lines are overwritten by BuildDisplayLines.
template <typename Record>
void Clear(std::span<Record> records) {
  for (Record& record : records) {
    for (std::string* field : Fields(record)) field->clear();
  }
}

// The end of data is not tested between fields, so a pass once begun asks for all the record's
// fields.
template <typename Record>
void ReadPass(pc::DataFile& file, Record& record) {
  for (std::string* field : Fields(record)) ReadField(file, *field);
}

// The call inside picks the overload for the single record's type, not this template again.
template <typename Record>
void BuildDisplayLines(std::span<Record> records) {
  for (Record& record : records) BuildDisplayLines(record);
}

// One file whose pass fills the given records one after another.
template <typename Record>
void ReadSection(pc::DosFiles& files, std::string_view name, std::span<Record> records) {
  // Closing comes first, so a DataFile reference from an earlier read must not be used after this.
  files.CloseAll();
  pc::DataFile& file = OpenResumeFile(files, name);
  // Clearing waits until the file is open, so an error in opening it leaves the records as they
  // were.
  Clear(records);
  // Each pass overwrites the one before. With two references of four fields, a file of 16 fields
  // ends up showing fields 9 to 16. With no data the loop is skipped and the fields stay empty.
  while (!EndOfData(file)) {
    for (Record& record : records) ReadPass(file, record);
  }
  BuildDisplayLines(records);
}

}  // namespace

// A single record is passed as a span of one, so the same ReadSection serves it.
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
  // ReadSection cannot be used here: it closes all files on each call, and the four work files
  // must be open together.
  files.CloseAll();
  std::array<pc::DataFile*, kWorkCount> work_files{};
  for (size_t i = 0; i < kWorkCount; ++i) work_files[i] = &OpenResumeFile(files, kWorkFiles[i]);
  Clear(std::span<WorkRecord>(records));
  // Only the first file decides whether another pass runs. If it holds 20 fields there are two
  // passes, and each of the other three must supply 20 as well; anything beyond that in them is
  // not read.
  while (!EndOfData(*work_files[0])) {
    for (size_t i = 0; i < kWorkCount; ++i) ReadPass(*work_files[i], records[i]);
  }
  BuildDisplayLines(std::span<WorkRecord>(records));
}

}  // namespace resume
