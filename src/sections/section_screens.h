// The five resume-section screens: each reads its file(s) afresh, shows one framed window per
// record (a cascade for several), waits for a key after each, then closes them all.
#pragma once

#include "pc/dos_files.h"
#include "sections/section_files.h"
#include "shell/console.h"
#include "window/window.h"

namespace sections {

class SectionScreens {
 public:
  SectionScreens(pc::DosFiles& files, window::WindowStack& windows, shell::Console& console)
      : files_(files), windows_(windows), console_(console) {}

  void ShowPersonal();
  void ShowObjective();
  void ShowEducation();
  void ShowWork();
  void ShowReferences();

 private:
  pc::DosFiles& files_;
  window::WindowStack& windows_;
  shell::Console& console_;
  SectionRecords records_;
};

}  // namespace sections
