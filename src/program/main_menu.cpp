// Each action returns with its own windows closed; the loop only decides whether the menu is
// set up afresh (after the submenu, which replaced it) or simply shown again.
#include "program/main_menu.h"

#include <string>
#include <string_view>

#include "notices/information_screens.h"
#include "notices/unavailable_screens.h"
#include "pc/command_line.h"
#include "resume/file_names.h"
#include "resume/resume_parts.h"

namespace program {

using resume::NameOf;
using resume::ResumePart;
namespace {

constexpr std::string_view kShellPrompt = "Enter <exit> to return to Career Reader";

enum MainItem : int16_t {
  kCancelled = 0,
  kViewResumeSections = 1,
  kBrowseResume = 2,
  kPrintResume = 3,
  kHelp = 4,
  kAboutThisProgram = 5,
  kExitToDosShell = 6,
  kExitProgram = 7,
};

}  // namespace

MainMenu::MainMenu(pc::EmulatedPc& pc, console::Console& console, window::WindowStack& windows,
                   MenuSelector& menus, const resume::ColourSettings& colours,
                   const ProgramOptions& options)
    : pc_(pc),
      console_(console),
      windows_(windows),
      menus_(menus),
      options_(options),
      screens_(pc.files, windows, console),
      section_menu_(menus, spec_, screens_, console, colours),
      browser_(pc.files, console),
      command_output_(console) {}

int MainMenu::Run() {
  Next next = Next::kSetUp;
  while (next != Next::kEnd) {
    if (next == Next::kSetUp) SetUp();
    next = Dispatch(menus_.MenuSelect(spec_));
  }
  ExitProgram();
  return 0;
}

void MainMenu::SetUp() {
  console::PaintBackground(console_);
  spec_ =
      StandardMenu("[ Main Menu ]", 8, 10, 35,
                   {"View Resume Sections", NameOf(ResumePart::kWhole).menu_item, "Print Resume",
                    "HELP", "About this Program", "Exit to DOS Shell", "Exit Program"});
}

MainMenu::Next MainMenu::Dispatch(int16_t item) {
  switch (item) {
    case kViewResumeSections:
      section_menu_.Run();
      return Next::kSetUp;
    case kBrowseResume:
      browser_.BrowseResume();
      return Next::kSelection;
    case kPrintResume:
      PrintResume();
      return Next::kSelection;
    case kHelp:
      notices::ShowHelp(windows_);
      return Next::kSelection;
    case kAboutThisProgram:
      notices::ShowMakerInfo(windows_);
      return Next::kSelection;
    case kExitToDosShell:
      RunDosShell();
      return Next::kSelection;
    case kExitProgram:
      return Next::kEnd;
    case kCancelled:
    default:
      return Next::kSelection;
  }
}

void MainMenu::PrintResume() {
  if (options_.secure) {
    notices::ShowNotAvailable(windows_, notices::UnavailableAction::kPrinting);
    return;
  }
  const std::string on_disk = pc_.files.FindOnDisk(resume::kWholeResumeFile);
  // With no such file the name is passed as it stands, so the print command reports it.
  const std::string command_line =
      pc::PrintCommandLine(on_disk.empty() ? resume::kWholeResumeFile : std::string_view(on_disk));
  // The screen as it stands is shown before the command writes beneath the cursor.
  pc_.video.PresentNow();
  pc_.commands.RunCommand(command_line, command_output_);
  pc_.video.Reanchor();
}

void MainMenu::RunDosShell() {
  if (options_.secure || !options_.dos_shell) {
    notices::ShowNotAvailable(windows_, notices::UnavailableAction::kDosShell);
    return;
  }
  console::PaintBackground(console_);
  console_.WriteLine(kShellPrompt);
  // The prompt reaches the terminal before the interpreter takes it over.
  pc_.video.PresentNow();
  pc_.commands.RunInteractive();
  pc_.video.Reanchor();
  console::PaintBackground(console_);
}

void MainMenu::ExitProgram() {
  // Every action leaves bright white on magenta behind; it is set here so that nothing else
  // can decide the colour of the screen the user is left with.
  console_.SetColor(15, 5);
  console_.Clear();
  pc_.files.CloseAll();
  pc_.video.PresentNow();
}

}  // namespace program
