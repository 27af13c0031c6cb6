/*
 * Fills the browser's line table from a file, stopping at the end of the table or of the data,
 * whichever comes first.
 */
#include "resume/resume_lines.h"

namespace resume {

void ReserveResumeLines(ResumeLines& lines) {
  for (std::string& line : lines) line.reserve(kResumeLineLength);
}

int ReadResumeLines(pc::DataFile& file, ResumeLines& lines) {
  // Counts the lines stored, so the next one goes to entry read + 1. The limit is tested before
  // reading, so entry 65 is never touched.
  int read = 0;
  while (read < kResumeLineCount && file.ReadLine(lines[read + 1], kResumeLineLength)) ++read;
  return read;
}

}  // namespace resume
