#include "resume/resume_lines.h"

namespace resume {

void ReserveResumeLines(ResumeLines& lines) {
  for (std::string& line : lines) line.reserve(kResumeLineLength);
}

void ReadResumeLines(pc::DataFile& file, ResumeLines& lines) {
  for (int line = 1; line <= kResumeLineCount && file.ReadLine(lines[line], kResumeLineLength);
       ++line) {
  }
}

}  // namespace resume
