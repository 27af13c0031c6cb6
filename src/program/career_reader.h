// The program as a whole: created once at start-up over the emulated PC, it runs the start-up
// sequence and then the main menu until "Exit Program".
#pragma once

#include <array>
#include <string>

#include "console/console.h"
#include "pc/emulated_pc.h"
#include "program/menu_selector.h"
#include "program/program_options.h"
#include "resume/colour_settings.h"
#include "window/window.h"

namespace program {

class CareerReader {
 public:
  explicit CareerReader(pc::EmulatedPc& pc, const ProgramOptions& options = kDefaultOptions);

  // Returns the exit status of "Exit Program"; a run-time error leaves as pc::RunTimeError.
  int Run();

  const resume::ColourSettings& Colours() const { return colours_; }
  console::Console& TheConsole() { return console_; }
  window::WindowStack& Windows() { return windows_; }

 private:
  void StartUp();

  pc::EmulatedPc& pc_;
  const ProgramOptions& options_;
  console::Console console_;
  std::array<std::string, 9> config_fields_;  // entries 1 to 8
  resume::ColourSettings colours_;
  window::WindowStack windows_;
  MenuSelector menus_;
};

}  // namespace program
