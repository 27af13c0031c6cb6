// The five resume-section screens: each reads its file(s) afresh, shows one framed window per
// record (a cascade for several), waits for a key after each, then closes them all.
#pragma once

#include "console/console.h"
#include "pc/dos_files.h"
#include "resume/section_records.h"
#include "window/window.h"

namespace sections {

class SectionScreens {
 public:
  SectionScreens(pc::DosFiles& files, window::WindowStack& windows, console::Console& console)
      : files_(files), windows_(windows), console_(console) {}

  void ShowPersonal();
  void ShowObjective();
  void ShowEducation();
  void ShowWork();
  void ShowReferences();

 private:
  pc::DosFiles& files_;
  window::WindowStack& windows_;
  console::Console& console_;
  resume::SectionRecords records_;
};

}  // namespace sections
