/*
 * Plays one part of the resume on an emulated PC and turns the screens it stops at into text.
 * RunFor gives, for a part, both how many key waits to expect and the call that shows it, so the
 * scripted keys and the screens come from one place. RunScreens loads the keys and sets the wait
 * hook before it starts the show, because the show runs straight through to its end. ShowScreens
 * adds a heading to each captured page and puts any failure last.
 */
#include "show/section_show.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "browser/resume_browser.h"
#include "console/console.h"
#include "pc/clock.h"
#include "pc/command_runner.h"
#include "pc/emulated_pc.h"
#include "pc/keyboard.h"
#include "pc/last_frame_display.h"
#include "pc/run_time_error.h"
#include "pc/screen_text.h"
#include "pc/scripted_keys.h"
#include "resume/resume_lines.h"
#include "resume/section_layout.h"
#include "sections/section_screens.h"
#include "window/window.h"

namespace show {
namespace {

// The section screens and the browser run no command; should one ever try, the run ends.
class NoCommands final : public pc::CommandRunner {
 public:
  void RunCommand(std::string_view, pc::CommandOutput&) override { Refuse(); }
  void RunInteractive() override { Refuse(); }

 private:
  [[noreturn]] static void Refuse() {
    throw std::logic_error("a screen shown without a terminal tried to run a command");
  }
};

constexpr uint16_t kAnyKey = pc::KeyWord(pc::kScanEnter, pc::kEnter);
// These two keys produce no character, so the character part is 0 and the scan code alone tells
// them apart.
constexpr uint16_t kPgDn = pc::KeyWord(pc::kScanPgDn, 0);
constexpr uint16_t kF10 = pc::KeyWord(pc::kScanF10, 0);

struct Run {
  size_t screens;         // how many waits show a screen worth printing
  std::string_view unit;  // "window", "page"
  std::function<void(sections::SectionScreens&, browser::ResumeBrowser&)> show;
};

// The section counts are the sizes of the same window arrays the section screens walk, with one
// wait per window, so adding a window there adjusts the key script as well.
Run RunFor(resume::ResumePart part) {
  using resume::ResumePart;
  switch (part) {
    case ResumePart::kPersonal:
      return {resume::kPersonalWindows.size(), "window",
              [](auto& screens, auto&) { screens.ShowPersonal(); }};
    case ResumePart::kObjective:
      return {resume::kObjectiveWindows.size(), "window",
              [](auto& screens, auto&) { screens.ShowObjective(); }};
    case ResumePart::kEducation:
      return {resume::kEducationWindows.size(), "window",
              [](auto& screens, auto&) { screens.ShowEducation(); }};
    case ResumePart::kWork:
      return {resume::kWorkWindows.size(), "window",
              [](auto& screens, auto&) { screens.ShowWork(); }};
    case ResumePart::kReferences:
      return {resume::kReferenceWindows.size(), "window",
              [](auto& screens, auto&) { screens.ShowReferences(); }};
    case ResumePart::kWhole:
      break;
  }
  return {static_cast<size_t>(resume::kWholeResumePageCount), "page",
          [](auto&, auto& browser) { browser.BrowseResume(); }};
}

}  // namespace

ShownScreens RunScreens(pc::FileSystem& directory, resume::ResumePart part) {
  // Locals are destroyed in reverse order, so the devices handed to the PC outlive it, and the PC
  // outlives the console, windows and screens built on it.
  pc::InstantClock clock;
  pc::LastFrameDisplay display;
  pc::ScriptedKeys keys;
  NoCommands commands;
  pc::SilentNarrator narrator;
  pc::EmulatedPc pc(clock, display, keys, directory, commands, narrator);
  pc.video.SetVideoMode(pc::kColourTextMode);
  console::Console console(pc);
  window::WindowStack windows(pc.video, console);
  sections::SectionScreens section_screens(pc.files, windows, console);
  browser::ResumeBrowser browser(pc.files, console);

  const Run run = RunFor(part);
  // The browser turns a page at each wait and leaves after the last; the sections take any key.
  if (part == resume::ResumePart::kWhole) {
    // With 3 pages this makes two PgDn and then one F10: three waits, three keys.
    keys.Add(kPgDn, static_cast<int>(run.screens) - 1);
    keys.Add(kF10);
  } else {
    keys.Add(kAnyKey, static_cast<int>(run.screens));
  }
  ShownScreens shown;
  // The cells are copied because the display goes on changing as later windows are drawn.
  keys.OnEachWait([&] {
    ScreenCells& cells = shown.screens.emplace_back();
    std::copy(display.Cells().begin(), display.Cells().end(), cells.begin());
  });
  // Only a run-time error becomes a result. The logic_error from NoCommands is not caught here and
  // goes on to the caller.
  try {
    // The sections open over the backdrop the submenu leaves behind it.
    console::PaintBackground(console);
    run.show(section_screens, browser);
  } catch (const pc::RunTimeError& error) {
    // Screens captured before the error are kept. A section reads its records before its first
    // window, so a bad file leaves no screens, only this text.
    shown.failure = error.what();
  }
  return shown;
}

std::string ShowScreens(pc::FileSystem& directory, resume::ResumePart part,
                        pc::MessageCharset charset) {
  const ShownScreens shown = RunScreens(directory, part);
  // The total in the headings is the planned count, not the number captured: a run that fails
  // after 2 of 3 windows prints "1 of 3", "2 of 3", then the failure.
  const Run run = RunFor(part);
  const std::string_view name = resume::NameOf(part).menu_item;
  std::string text;
  for (size_t i = 0; i < shown.screens.size(); ++i) {
    text += "\n" + std::string(name) + ", " + std::string(run.unit) + " " + std::to_string(i + 1) +
            " of " + std::to_string(run.screens) + ":\n" +
            pc::ScreenText(shown.screens[i], charset);
  }
  if (!shown.failure.empty()) {
    text += "\n" + std::string(name) + " ends the viewer with " +
            pc::EscapedForMessage(shown.failure, charset) + "\n";
  }
  return text;
}

}  // namespace show
