// The resume's facts stand twice: in the section files the windows show, and in the plain text
// of the whole resume the browser shows. Nothing keeps the two alike, so a telephone number
// changed in one is easily left standing in the other. The whole resume is free text, so a fact
// counts as there wherever its words stand, in any case, spacing and punctuation, and a
// telephone number wherever its digits do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/file_findings.h"
#include "pc/dos_files.h"

namespace check {

struct Fact {
  std::string_view what;  // "name", "home telephone", "employer"
  std::string text;       // code page 437, as read
  std::string file;       // where it stands
  pc::TextPlace place;
  bool telephone = false;
};

// The whole resume's text, a line at a time, as facts are looked for in it.
class WholeResumeText {
 public:
  void AddLine(std::string_view cp437);
  bool Holds(const Fact& fact) const;

 private:
  std::string words_ = " ";   // each word in lower case, one space before and after each
  std::string digits_ = "|";  // each run of digits with its separators left out, between bars
};

// A warning on the whole resume for each fact it does not hold.
void ReportMissingFacts(const std::vector<Fact>& facts, const WholeResumeText& text,
                        FileFindings& out);

}  // namespace check
