// The submenu's items do not follow the order of the section screens; the dispatch table below
// is the one place that pairs them.
#include "program/section_menu.h"

#include "resume/resume_parts.h"

namespace program {

using resume::NameOf;
using resume::ResumePart;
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
  console::PaintBackground(console_);
  spec_ = StandardMenu(
      "[ Work on Resume ]", 8, 10, 30,
      {NameOf(ResumePart::kPersonal).menu_item, NameOf(ResumePart::kObjective).menu_item,
       NameOf(ResumePart::kEducation).menu_item, NameOf(ResumePart::kWork).menu_item,
       NameOf(ResumePart::kReferences).menu_item, "Return to Main Menu"});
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
      console::PaintBackground(console_);
      return false;
    case kCancelled:
    default:
      // Esc does not leave the submenu: it opens again at once.
      return true;
  }
}

}  // namespace program
