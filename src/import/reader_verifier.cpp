#include "import/reader_verifier.h"

#include <string>

#include "host/current_directory.h"
#include "pc/dos_files.h"
#include "pc/run_time_error.h"
#include "resume/colour_settings.h"
#include "resume/file_names.h"
#include "resume/section_files.h"
#include "resume/section_layout.h"

namespace import_resume {
namespace {

constexpr int16_t kHighestForeground = 31;
constexpr int16_t kHighestBackground = 15;
constexpr size_t kLongestLineRead = 255;

void ReadSettings(pc::DosFiles& files, VerifyResult& result) {
  files.CloseAll();
  resume::ConfigFields fields;
  resume::ReadConfigFields(files.Open(resume::kConfigFile), fields);
  const resume::ColourSettings colours = resume::ColoursFrom(fields);
  if (colours.TextForeground < 0 || colours.TextForeground > kHighestForeground ||
      colours.TextBackground < 0 || colours.TextBackground > kHighestBackground)
    result.Errors.push_back(std::string(resume::kConfigFile) + ": colours out of range");
}

void ReadWholeResume(pc::DosFiles& files, VerifyResult& result) {
  files.CloseAll();
  pc::DataFile& file = files.Open(resume::kWholeResumeFile);
  std::string line;
  size_t count = 0;
  while (file.ReadLine(line, kLongestLineRead)) {
    ++count;
    if (line.size() > resume::kWholeResumeLineWidth)
      result.Errors.push_back(std::string(resume::kWholeResumeFile) + ", line " +
                              std::to_string(count) + ": wider than the browser's page");
  }
  if (count > resume::kWholeResumeShownLines)
    result.Errors.push_back(std::string(resume::kWholeResumeFile) +
                            ": more lines than the browser's pages show");
}

}  // namespace

VerifyResult ReadBackWithViewerReaders(const std::filesystem::path& directory) {
  host::NamedDirectory on_disk(directory.string());
  pc::DosFiles files(on_disk);
  resume::SectionRecords records;
  VerifyResult result;
  const auto attempt = [&](auto read) {
    try {
      read();
    } catch (const pc::RunTimeError& error) {
      result.Errors.push_back(error.what());
    }
  };
  attempt([&] { resume::ReadPersonal(files, records.Personal); });
  attempt([&] { resume::ReadObjective(files, records.Objective); });
  attempt([&] { resume::ReadEducation(files, records.Schools); });
  attempt([&] { resume::ReadWork(files, records.Work); });
  attempt([&] { resume::ReadReferences(files, records.References); });
  attempt([&] { ReadSettings(files, result); });
  attempt([&] { ReadWholeResume(files, result); });
  files.CloseAll();
  return result;
}

}  // namespace import_resume
