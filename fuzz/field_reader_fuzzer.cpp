// Feeds arbitrary bytes to the field reader as a section file: it must end every input with
// fields or error 62, never with a crash, a hang or a field over 255 characters.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pc/dos_files.h"
#include "pc/run_time_error.h"
#include "resume/field_reader.h"
#include "support/virtual_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  testing_support::VirtualFileSystem directory;
  directory.Create("resume$.per", std::string_view(reinterpret_cast<const char*>(data), size));
  pc::DosFiles files(directory);
  pc::DataFile& file = files.Open("RESUME$.PER");
  std::string field;
  try {
    while (!resume::EndOfData(file)) {
      resume::ReadField(file, field);
      if (field.size() > resume::kMaxFieldLength) std::abort();
    }
  } catch (const pc::RunTimeError& error) {
    if (error.Number() != pc::kInputPastEnd) std::abort();
  }
  return 0;
}
