// The second menu level: the user picks a resume section, its screen shows it, and the submenu
// comes back until "Return to Main Menu" is chosen.
#pragma once

#include "console/console.h"
#include "program/menu_selector.h"
#include "resume/colour_settings.h"
#include "sections/section_screens.h"

namespace program {

class SectionMenu {
 public:
  // `menu_spec` is the menu description shared with the main menu: the submenu fills it with its
  // own on entry, so the main menu sets up its own again afterwards.
  SectionMenu(MenuSelector& menus, MenuSpec& menu_spec, sections::SectionScreens& screens,
              console::Console& console, const resume::ColourSettings& colours)
      : menus_(menus), spec_(menu_spec), screens_(screens), console_(console), colours_(colours) {}

  // Returns after "Return to Main Menu" with the backdrop painted and MenuChoice at 6.
  void Run();

 private:
  void SetUp();
  // False once the user has chosen to go back to the main menu.
  bool Dispatch(int16_t item);

  MenuSelector& menus_;
  MenuSpec& spec_;
  sections::SectionScreens& screens_;
  console::Console& console_;
  const resume::ColourSettings& colours_;
};

}  // namespace program
