/*
 * Builds the emulated PC and the program over the platform's interfaces, runs it, and turns its
 * end into an Ending. RunInPage supplies those interfaces from one Page, which must outlive the
 * run, and then tells the page how it went.
 */
#include "web/web_program.h"

#include <memory>

#include "console/console.h"
#include "pc/emulated_pc.h"
#include "pc/run_time_error.h"
#include "pc/video_adapter.h"
#include "program/career_reader.h"
#include "program/program_options.h"
#include "web/dom_keys.h"
#include "web/page_narrator.h"
#include "web/site_directory.h"
#include "web/web_platform.h"

namespace web {

Ending RunCareerReader(pc::Clock& clock, pc::Display& display, pc::KeySource& keys,
                       pc::FileSystem& files, pc::CommandRunner& commands, pc::Narrator& narrator) {
  const auto pc = std::make_unique<pc::EmulatedPc>(clock, display, keys, files, commands, narrator);
  pc->video.SetVideoMode(pc::kColourTextMode);
  // Made outside the try block, so that the handler can still write to the reader's console.
  const auto reader = std::make_unique<program::CareerReader>(*pc, program::kWebOptions);
  try {
    const int status = reader->Run();
    pc->video.PresentNow();
    return {.status = status, .error = std::nullopt, .problem = {}};
  } catch (const pc::RunTimeError& error) {
    // Decides where the error goes: onto the screen once there is a picture, otherwise into
    // problem. Exceptions of other types pass through to the caller.
    const bool drawn = pc->video.Drawn();
    if (drawn) console::WriteFatalErrorReport(reader->TheConsole(), error);
    pc->files.CloseAll();
    pc->video.PresentNow();
    return {.status = error.Number(),
            .error = error.what(),
            .problem = drawn ? std::string() : std::string(error.what())};
  }
}

int RunInPage(Page& page) {
  PageClock clock(page);
  CanvasDisplay display(page);
  DomKeys keys(page, clock);
  SiteDirectory directory = SiteDirectory::Fetched(page);
  PrintingRunner printing(page);
  PageNarrator narrator(page);
  const Ending ending = RunCareerReader(clock, display, keys, directory, printing, narrator);
  // The report line on the screen is said too; one before the first picture is the page's own.
  if (ending.error && ending.problem.empty()) page.ShowWait("ended", "", *ending.error);
  // Comes last, after the final screen and any spoken report.
  page.Ended(ending.status, ending.problem);
  return ending.status;
}

}  // namespace web
