// The submenu's items do not follow the order of the section screens; the dispatch table below
// is the one place that pairs them.
#include "shell/section_menu.h"

#include "window/window.h"

namespace shell {
namespace {

enum SectionItem : int16_t {
  kCancelled = 0,
  kPersonalData = 1,
  kObjective = 2,
  kEducation = 3,
  kWorkExperience = 4,
  kReferences = 5,
  kReturnToMainMenu = 6,
};

}  // namespace

void SectionMenu::Run() {
  SetUp();
  do {
    // The section screens and the backdrop leave bright white on magenta behind them.
    console_.SetColor(colours_.TextForeground, colours_.TextBackground);
  } while (Dispatch(menus_.MenuSelect(spec_)));
}

void SectionMenu::SetUp() {
  PaintBackground(console_);
  spec_ = MenuSpec{};
  spec_.Items[1] = "Personal Data";
  spec_.Items[2] = "Job Obj./Summary";
  spec_.Items[3] = "Education";
  spec_.Items[4] = "Work Experience";
  spec_.Items[5] = "References";
  spec_.Items[6] = "Return to Main Menu";
  spec_.Count = 6;
  spec_.Caption = "[ Work on Resume ]";
  spec_.Top = 8;
  spec_.Left = 10;
  spec_.Width = 30;
  spec_.Attr = window::ColorAttr(15, 3);
  spec_.HighlightAttr = window::ColorAttr(15, 5);
  spec_.FrameStyle = 2;
  spec_.Shadow = 2;
  spec_.Explode = 1;
  spec_.InitialItem = 1;
}

bool SectionMenu::Dispatch(int16_t item) {
  switch (item) {
    case kPersonalData:
      screens_.ShowPersonal();
      return true;
    case kObjective:
      screens_.ShowObjective();
      return true;
    case kEducation:
      screens_.ShowEducation();
      return true;
    case kWorkExperience:
      screens_.ShowWork();
      return true;
    case kReferences:
      screens_.ShowReferences();
      return true;
    case kReturnToMainMenu:
      PaintBackground(console_);
      return false;
    case kCancelled:
    default:
      // Esc does not leave the submenu: it opens again at once.
      return true;
  }
}

}  // namespace shell
