// Career Reader in a web browser: the page's canvas, keys, timers and the site's files wired
// into the emulated PC, the program run to its end, and the end told to the page.
#include <memory>
#include <string>

#include "console/console.h"
#include "pc/emulated_pc.h"
#include "pc/run_time_error.h"
#include "pc/video_adapter.h"
#include "program/career_reader.h"
#include "program/program_options.h"
#include "web/browser_platform.h"
#include "web/page.h"
#include "web/site_directory.h"

namespace {

web::SiteDirectory FetchedDirectory() {
  web::SiteDirectory directory;
  for (int i = 0; i < web::page::SiteFileCount(); ++i)
    directory.Add(web::page::SiteFileName(i), web::page::SiteFileBytes(i));
  return directory;
}

}  // namespace

int main() {
  web::PageClock clock;
  web::CanvasDisplay display;
  web::DomKeys keys(clock);
  web::SiteDirectory directory = FetchedDirectory();
  web::PrintingRunner printing;
  pc::SilentNarrator narrator;
  const auto pc =
      std::make_unique<pc::EmulatedPc>(clock, display, keys, directory, printing, narrator);
  pc->video.SetVideoMode(pc::kColourTextMode);
  const auto reader = std::make_unique<program::CareerReader>(*pc, program::kBrowserOptions);
  try {
    const int status = reader->Run();
    pc->video.PresentNow();
    web::page::Ended(status, {});
    return status;
  } catch (const pc::RunTimeError& error) {
    // An error before the first picture (a file missing from the site) has no screen to be
    // shown on: the page says it instead.
    const bool drawn = pc->video.Drawn();
    if (drawn) console::WriteFatalErrorReport(reader->TheConsole(), error);
    pc->files.CloseAll();
    pc->video.PresentNow();
    web::page::Ended(error.Number(), drawn ? std::string() : std::string(error.what()));
    return error.Number();
  }
}
