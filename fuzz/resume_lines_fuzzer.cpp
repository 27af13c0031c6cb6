// Feeds arbitrary bytes to the whole-resume line reader and checks every line against a model
// of DOS and Unix text written here from the rules: a carriage return and the line feeds after
// it end one line, a line feed on its own ends one, the first byte 26 ends the data, in a file
// without carriage returns the line feeds after its last line are no data, at most 64 lines are
// read and each keeps its first 255 characters.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos_files.h"
#include "resume/resume_lines.h"
#include "support/virtual_file_system.h"

namespace {

std::vector<std::string> ModelLines(std::string_view text) {
  text = text.substr(0, text.find('\x1a'));
  if (text.find('\r') == std::string_view::npos) {
    const size_t last_text = text.find_last_not_of('\n');
    const size_t first_trailing = last_text == std::string_view::npos ? 0 : last_text + 1;
    if (first_trailing < text.size()) text = text.substr(0, first_trailing + 1);
  }
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size() && lines.size() < resume::kResumeLineCount) {
    std::string line;
    while (at < text.size() && text[at] != '\r' && text[at] != '\n') {
      if (line.size() < resume::kResumeLineLength) line.push_back(text[at]);
      ++at;
    }
    if (at < text.size() && text[at] == '\r') {
      ++at;
      while (at < text.size() && text[at] == '\n') ++at;
    } else if (at < text.size()) {
      ++at;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  testing_support::VirtualFileSystem directory;
  directory.Create("asc$.dat", text);
  pc::DosFiles files(directory);
  resume::ResumeLines lines;
  resume::ReserveResumeLines(lines);
  // Entries the file does not reach keep what they held, so each is marked first; the one the
  // reader stopped at is left empty.
  for (std::string& line : lines) line = "\x01unread";
  resume::ReadResumeLines(files.Open("ASC$.DAT"), lines);
  const std::vector<std::string> expected = ModelLines(text);
  for (int entry = 1; entry <= resume::kResumeLineCount; ++entry) {
    const size_t index = static_cast<size_t>(entry - 1);
    const std::string wanted = index < expected.size()    ? expected[index]
                               : index == expected.size() ? std::string()
                                                          : std::string("\x01unread");
    if (lines[entry] != wanted) std::abort();
  }
  return 0;
}
