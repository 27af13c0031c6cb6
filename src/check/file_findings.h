// What the checks of one file share: the findings gathered for it in the order of their places,
// and the words messages are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/findings.h"
#include "pc/dos_files.h"
#include "resume/resume_parts.h"
#include "resume/transcoding.h"

namespace check {

class FileFindings {
 public:
  explicit FileFindings(std::string file_name) : file_name_(std::move(file_name)) {}

  // A place in the file's data, as the readers left it (code page 437 after transcoding).
  void At(const pc::DataFile& file, size_t offset, Severity kind, std::string message);
  void At(pc::TextPlace place, Severity kind, std::string message);
  void Whole(Severity kind, std::string message);

  bool HasError() const;
  // Appends them to `out`: first those about the whole file, then by line and column.
  void MoveInto(Findings& out);

 private:
  std::string file_name_;
  Findings findings_;
};

// The words of a message.
// File text (code page 437) in quotes, as UTF-8; a long text keeps its last characters.
std::string Quoted(std::string_view cp437, size_t keep = 30);
// The glyph a byte shows as on the screen, in double quotes.
std::string GlyphOf(uint8_t byte);
// " (Error 62 when "Personal Data" is chosen)"
std::string ViewerEnds(int16_t error, resume::ResumePart part);
// " (Error 62 at start-up, before anything is drawn)"
std::string ViewerEndsAtStartUp(int16_t error, bool after_backdrop = false);
// "1 field", "2 fields"
std::string Counted(size_t count, std::string_view noun);

// A warning for every character shown by a nearer form or "?".
void ReportSubstitutions(const pc::DataFile& file, const std::vector<resume::Substitution>& all,
                         FileFindings& out);

}  // namespace check
