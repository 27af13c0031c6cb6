#include "import/reader_verifier.h"

#include <string>

#include "pc/dos_files.h"
#include "pc/file_system.h"
#include "pc/run_time_error.h"
#include "resume/file_names.h"
#include "resume/section_layout.h"
#include "sections/section_files.h"
#include "shell/colour_settings.h"

namespace import_resume {
namespace {

constexpr int16_t kHighestForeground = 31;
constexpr int16_t kHighestBackground = 15;
constexpr size_t kLongestLineRead = 255;

void ReadSettings(pc::DosFiles& files, VerifyResult& result) {
  files.CloseAll();
  shell::ConfigFields fields;
  shell::ReadConfigFields(files.Open(resume::kConfigFile), fields);
  const shell::ColourSettings colours = shell::ColoursFrom(fields);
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
  pc::NamedDirectory on_disk(directory.string());
  pc::DosFiles files(on_disk);
  sections::SectionRecords records;
  VerifyResult result;
  const auto attempt = [&](auto read) {
    try {
      read();
    } catch (const pc::RunTimeError& error) {
      result.Errors.push_back(error.what());
    }
  };
  attempt([&] { sections::ReadPersonal(files, records.Personal); });
  attempt([&] { sections::ReadObjective(files, records.Objective); });
  attempt([&] { sections::ReadEducation(files, records.Schools); });
  attempt([&] { sections::ReadWork(files, records.Work); });
  attempt([&] { sections::ReadReferences(files, records.References); });
  attempt([&] { ReadSettings(files, result); });
  attempt([&] { ReadWholeResume(files, result); });
  files.CloseAll();
  return result;
}

}  // namespace import_resume
