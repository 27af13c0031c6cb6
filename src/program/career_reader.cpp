#include "program/career_reader.h"

#include "notices/information_screens.h"
#include "program/main_menu.h"
#include "resume/colour_settings.h"
#include "resume/resume_file.h"

namespace program {

CareerReader::CareerReader(pc::EmulatedPc& pc, const ProgramOptions& options)
    : pc_(pc),
      options_(options),
      console_(pc),
      windows_(pc.video, console_),
      menus_(windows_, console_) {}

void CareerReader::StartUp() {
  pc::DataFile& settings = resume::OpenResumeFile(pc_.files, resume::kConfigFile);
  resume::ConfigFieldLines lines{};
  resume::ReadConfigFields(settings, config_fields_, &lines);
  colours_ = resume::ColoursFrom(config_fields_);
  // Nothing has been drawn yet: the terminal still shows what it showed before the program.
  console_.Pause(1);
  console::PaintBackground(console_);
  console_.SwitchOffKeyLegend();
  // The console would raise the same error, but could not say where the colour came from.
  resume::RequireColoursInRange(colours_, settings.Name(), lines);
  console_.SetColor(colours_.TextForeground, colours_.TextBackground);
  // The window-stack storage was created, zero-filled, with the program.
  notices::ShowStartupNotice(windows_, console_);
}

int CareerReader::Run() {
  StartUp();
  MainMenu main_menu(pc_, console_, windows_, menus_, colours_, options_);
  return main_menu.Run();
}

}  // namespace program
