// The program's control loop: the main menu and the actions it dispatches to, among them
// printing the resume and the temporary exit to an interactive command interpreter.
#pragma once

#include "browser/resume_browser.h"
#include "console/command_output.h"
#include "console/console.h"
#include "pc/emulated_pc.h"
#include "program/menu_selector.h"
#include "program/program_options.h"
#include "program/section_menu.h"
#include "resume/colour_settings.h"
#include "sections/section_screens.h"
#include "window/window.h"

namespace program {

class MainMenu {
 public:
  MainMenu(pc::EmulatedPc& pc, console::Console& console, window::WindowStack& windows,
           MenuSelector& menus, const resume::ColourSettings& colours,
           const ProgramOptions& options = kDefaultOptions);

  // Runs until "Exit Program" and returns its exit status, 0, with the screen cleared in bright
  // white on magenta and every file closed. A run-time error leaves as pc::RunTimeError.
  int Run();

  // Hands the print command line for the whole-resume file to the command interpreter; what it
  // writes stays on the screen, and its failure is no error. In secure mode it runs nothing and
  // says printing is not available.
  void PrintResume();
  // The interactive interpreter on the real terminal under a prompt, then the backdrop again.
  // In secure mode it runs nothing and says the shell is not available.
  void RunDosShell();

 private:
  enum class Next { kSelection, kSetUp, kEnd };

  void SetUp();
  Next Dispatch(int16_t item);
  void ExitProgram();

  pc::EmulatedPc& pc_;
  console::Console& console_;
  window::WindowStack& windows_;
  MenuSelector& menus_;
  const ProgramOptions& options_;
  // Shared with the section submenu, which replaces it with its own while it runs.
  MenuSpec spec_;
  sections::SectionScreens screens_;
  SectionMenu section_menu_;
  browser::ResumeBrowser browser_;
  console::ConsoleCommandOutput command_output_;
};

}  // namespace program
