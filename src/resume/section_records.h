// The resume's section files and their records: each file is read afresh, from the start, in
// passes of a fixed field count; the records keep the last complete pass and the display lines
// joined from it. The strings are reused from read to read, so a display allocates nothing once
// the longest fields have been seen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/dos_files.h"
#include "resume/file_names.h"
#include "resume/section_layout.h"

namespace resume {

// NOLINTBEGIN(readability-identifier-naming): the design's own names
struct PersonalRecord {
  std::string NameLine;
  std::string StreetLine;
  std::string City;
  std::string State;
  std::string PostalCodeLine;
  std::string HomeTelephone;
  std::string WorkTelephone;
  // Joined after reading: "City, State", "H. home", "W. work".
  std::string CityLine;
  std::string HomeTelephoneLine;
  std::string WorkTelephoneLine;
};
// NOLINTEND(readability-identifier-naming)

// NOLINTBEGIN(readability-identifier-naming): the design's own names
struct ReferenceRecord {
  std::string NameLine;
  std::string AddressLine;
  std::string City;
  std::string State;
  std::string CityLine;
};
// NOLINTEND(readability-identifier-naming)

// NOLINTBEGIN(readability-identifier-naming): the design's own names
struct EducationRecord {
  std::string FirstLine;
  std::string City;
  std::string State;
  std::string FirstDetailLine;
  std::string SecondDetailLine;
  std::string CityLine;
};
// NOLINTEND(readability-identifier-naming)

// NOLINTBEGIN(readability-identifier-naming): the design's own names
struct WorkRecord {
  std::string EmployerLine;
  std::string From;
  std::string To;
  std::string City;
  std::string State;
  std::string PositionLine;
  std::array<std::string, 4> DescriptionLines;
  // Joined after reading: "From to To", "City, State".
  std::string PeriodLine;
  std::string CityLine;
};
// NOLINTEND(readability-identifier-naming)

// NOLINTBEGIN(readability-identifier-naming): the design's own names
struct ObjectiveRecord {
  std::array<std::string, 4> Lines;
};
// NOLINTEND(readability-identifier-naming)

// What each field of a record is, in file order, in the words of the README's table; for tools
// that name a field in a message.
inline constexpr std::array<std::string_view, 7> kPersonalFieldNames{
    "name", "street", "city", "state", "postal code", "home telephone", "work telephone"};
inline constexpr std::array<std::string_view, 4> kReferenceFieldNames{"name", "address", "city",
                                                                      "state"};
inline constexpr std::array<std::string_view, 5> kEducationFieldNames{
    "school", "city", "state", "first detail line", "second detail line"};
inline constexpr std::array<std::string_view, 10> kWorkFieldNames{"employer",
                                                                  "from",
                                                                  "to",
                                                                  "city",
                                                                  "state",
                                                                  "position",
                                                                  "description line 1",
                                                                  "description line 2",
                                                                  "description line 3",
                                                                  "description line 4"};
inline constexpr std::array<std::string_view, 4> kObjectiveFieldNames{
    "objective line 1", "objective line 2", "objective line 3", "objective line 4"};

// A record's fields in file order: one list serves clearing, reading, and tools that fill a
// record from fields they read themselves.
std::array<std::string*, 7> FieldsOf(PersonalRecord& r);
std::array<std::string*, 4> FieldsOf(ReferenceRecord& r);
std::array<std::string*, 5> FieldsOf(EducationRecord& r);
std::array<std::string*, 10> FieldsOf(WorkRecord& r);
std::array<std::string*, 4> FieldsOf(ObjectiveRecord& r);

// Joins the display lines from the fields, as every read does after its last pass.
void JoinDisplayLines(PersonalRecord& r);
void JoinDisplayLines(ReferenceRecord& r);
void JoinDisplayLines(EducationRecord& r);
void JoinDisplayLines(WorkRecord& r);
void JoinDisplayLines(ObjectiveRecord& r);

// One line of a section window: its row counted from the window's top border (row 0), its text,
// and the fields it shows (Fields of them from the record's field number First, counting from 0).
struct ShownLine {
  int16_t row;
  std::string_view text;
  size_t first;
  size_t fields = 1;
};

// The lines each window writes, top to bottom; rows not listed stay blank.
std::array<ShownLine, 6> ShownLines(const PersonalRecord& r);
std::array<ShownLine, 3> ShownLines(const ReferenceRecord& r);
std::array<ShownLine, 4> ShownLines(const EducationRecord& r);
std::array<ShownLine, 8> ShownLines(const WorkRecord& r);
std::array<ShownLine, 4> ShownLines(const ObjectiveRecord& r);

using ReferenceRecords = std::array<ReferenceRecord, kReferenceCount>;
using EducationRecords = std::array<EducationRecord, kSchoolCount>;
using WorkRecords = std::array<WorkRecord, kWorkCount>;

// Every record the section screens show, created once and kept for the whole run.
struct SectionRecords {
  PersonalRecord personal;
  ReferenceRecords references;
  EducationRecords schools;
  WorkRecords work;
  ObjectiveRecord objective;
};

// Each reader closes every open file, opens its own (error 53 when missing, 75 when unreadable)
// and leaves it open. A file with fewer fields than a pass is error 62. The records are cleared
// first, so a file that holds no data at all shows an empty record.
void ReadPersonal(pc::DosFiles& files, PersonalRecord& record);
void ReadReferences(pc::DosFiles& files, ReferenceRecords& records);
void ReadEducation(pc::DosFiles& files, EducationRecords& records);
// The four work files are opened together, in order, before any field is read; each pass takes
// one record from each. Passes run while the first file has data, so a later file with fewer
// records than the first is error 62.
void ReadWork(pc::DosFiles& files, WorkRecords& records);
void ReadObjective(pc::DosFiles& files, ObjectiveRecord& record);

}  // namespace resume
