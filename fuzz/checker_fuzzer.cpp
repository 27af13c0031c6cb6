// Feeds arbitrary bytes to the viewer's readers and to the checker as a section file, both as
// given and turned into UTF-8 text (so the transcoding path is taken every time): every input
// must end with fields or error 62, never with a crash, a hang or a field over 255 characters,
// and the checker must find an error exactly where the viewer would end with one.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "check/resume_checker.h"
#include "pc/code_page_437.h"
#include "pc/dos_files.h"
#include "pc/run_time_error.h"
#include "resume/field_reader.h"
#include "resume/resume_file.h"
#include "resume/resume_lines.h"
#include "resume/section_records.h"
#include "support/virtual_file_system.h"

namespace {

// Every two bytes name one code point below U+10000 (surrogates moved out of the way), so the
// text is valid UTF-8 and nearly always holds bytes above 127, with the ASCII separators among.
std::string AsUtf8(std::string_view bytes) {
  std::string text;
  for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
    char32_t code_point = static_cast<char32_t>(static_cast<uint8_t>(bytes[at]) << 8 |
                                                static_cast<uint8_t>(bytes[at + 1]));
    if (code_point >= 0xD800 && code_point <= 0xDFFF) code_point -= 0x800;
    pc::AppendUtf8(text, code_point);
  }
  return text;
}

void ReadEveryWay(std::string_view contents) {
  testing_support::VirtualFileSystem directory;
  directory.Create("resume$.per", contents);
  directory.Create("asc$.dat", contents);
  pc::DosFiles files(directory);
  pc::DataFile& file = resume::OpenResumeFile(files, "RESUME$.PER");
  std::string field;
  try {
    while (!resume::EndOfData(file)) {
      resume::ReadField(file, field);
      if (field.size() > resume::kMaxFieldLength) std::abort();
    }
  } catch (const pc::RunTimeError& error) {
    if (error.Number() != pc::kInputPastEnd) std::abort();
  }
  resume::ResumeLines lines;
  resume::ReadResumeLines(resume::OpenResumeFile(files, "asc$.dat"), lines);
  for (const std::string& line : lines) {
    if (line.size() > resume::kResumeLineLength) std::abort();
  }
  // The checker finds an error in a file exactly when the viewer would end on reading it.
  bool viewer_fails = false;
  try {
    resume::PersonalRecord record;
    resume::ReadPersonal(files, record);
  } catch (const pc::RunTimeError&) {
    viewer_fails = true;
  }
  bool checker_finds = false;
  for (const check::Finding& finding : check::CheckResume(directory)) {
    checker_finds |= finding.file == "resume$.per" && finding.kind == check::Severity::kError;
  }
  if (viewer_fails != checker_finds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadEveryWay(bytes);
  ReadEveryWay(AsUtf8(bytes));
  return 0;
}
