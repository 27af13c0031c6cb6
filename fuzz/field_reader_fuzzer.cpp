// Feeds arbitrary bytes to the field reader, as the settings file and as each section file
// through the readers that read them: every input must end with its fields or error 62, never
// with a crash, a hang or a field over 255 characters. The first byte chooses the reader; the
// four work files are the rest of the input cut at 0xFF bytes.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pc/dos_files.h"
#include "pc/run_time_error.h"
#include "resume/colour_settings.h"
#include "resume/field_reader.h"
#include "resume/section_records.h"
#include "support/virtual_file_system.h"

namespace {

// Room for two fields of the longest length and four characters more, 2 * 255 + 4 = 514: the bound
// for lines that may outgrow a single field.
constexpr size_t kJoinedLineLength = 2 * resume::kMaxFieldLength + 4;

// Aborts rather than throws, so the handler in the entry point cannot swallow a broken rule.
void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckField(const std::string& field, size_t limit = resume::kMaxFieldLength) {
  Check(field.size() <= limit);
}

void ReadRawFields(pc::DosFiles& files) {
  pc::DataFile& file = files.Open(resume::kPersonalFile);
  std::string field;
  while (!resume::EndOfData(file)) {
    resume::ReadField(file, field);
    CheckField(field);
  }
}

void ReadSettings(pc::DosFiles& files) {
  resume::ConfigFields fields;
  resume::ReadConfigFields(files.Open(resume::kConfigFile), fields);
  for (const std::string& field : fields) CheckField(field);
  // The result is dropped: what counts is that the call copes with whatever fields came in.
  resume::ColoursFrom(fields);
}

// Gets 2 to 6 from the entry point; 6 lands in the default case and reads the objective.
void ReadSection(pc::DosFiles& files, uint8_t which) {
  resume::SectionRecords records;
  switch (which) {
    case 2:
      resume::ReadPersonal(files, records.personal);
      CheckField(records.personal.NameLine);
      CheckField(records.personal.CityLine, kJoinedLineLength);
      CheckField(records.personal.WorkTelephoneLine, kJoinedLineLength);
      break;
    case 3:
      resume::ReadReferences(files, records.references);
      for (const auto& reference : records.references)
        CheckField(reference.CityLine, kJoinedLineLength);
      break;
    case 4:
      resume::ReadEducation(files, records.schools);
      for (const auto& school : records.schools) CheckField(school.SecondDetailLine);
      break;
    case 5:
      resume::ReadWork(files, records.work);
      for (const auto& work : records.work) {
        CheckField(work.PeriodLine, kJoinedLineLength);
        for (const std::string& line : work.DescriptionLines) CheckField(line);
      }
      break;
    default:
      resume::ReadObjective(files, records.objective);
      for (const std::string& line : records.objective.Lines) CheckField(line);
      break;
  }
  // Reached only when the reader returned normally, since a run-time error leaves the function
  // before it.
  Check(files.OpenCount() <= static_cast<int>(resume::kWorkFiles.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // 0 reads raw fields, 1 the settings and 2 to 6 a section: a first byte of 10 gives 3, the
  // references.
  const uint8_t which = data[0] % 7;
  const std::string_view contents(reinterpret_cast<const char*>(data) + 1, size - 1);
  testing_support::VirtualFileSystem directory;
  for (const std::string_view name :
       {resume::kConfigFile, resume::kPersonalFile, resume::kReferencesFile, resume::kEducationFile,
        resume::kObjectiveFile})
    directory.Create(name, contents);
  // The bytes A, 0xFF, B give A to the first work file, B to the second and nothing to the others:
  // with no further 0xFF the cut is npos, so substr takes all that is left and rest becomes empty.
  // Whatever follows a fourth 0xFF is dropped.
  std::string_view rest = contents;
  for (const std::string_view name : resume::kWorkFiles) {
    const size_t cut = rest.find('\xFF');
    directory.Create(name, rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  pc::DosFiles files(directory);
  try {
    if (which == 0) {
      ReadRawFields(files);
    } else if (which == 1) {
      ReadSettings(files);
    } else {
      ReadSection(files, which);
    }
  } catch (const pc::RunTimeError& error) {
    // Input past end is the one run-time error allowed; one with another number aborts.
    Check(error.Number() == pc::kInputPastEnd);
  }
  return 0;
}
