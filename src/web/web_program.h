// Career Reader in a web page: the set-up the page runs, shared with the web tests' reference
// runs, so that both start, end and report errors the same way.
#pragma once

#include <optional>
#include <string>

#include "pc/clock.h"
#include "pc/command_runner.h"
#include "pc/display.h"
#include "pc/file_system.h"
#include "pc/key_source.h"
#include "pc/narration.h"
#include "web/page.h"

namespace web {

struct Ending {
  int status = 0;
  // The run-time error's message, where one ended the run.
  std::optional<std::string> error;
  // What the page shows in place of the screen: the error, where it came before the first
  // picture (a file missing from the site), so that there is no screen to show it on.
  std::string problem;
};

// The program on an emulated PC in colour text mode over this platform, with the web page's
// options, run to its end; the last screen is presented, with a run-time error's report on it
// where the screen was drawn.
Ending RunCareerReader(pc::Clock& clock, pc::Display& display, pc::KeySource& keys,
                       pc::FileSystem& files, pc::CommandRunner& commands, pc::Narrator& narrator);

// The whole program in `page`: the platform over it, the run, and the end told to the page.
int RunInPage(Page& page);

}  // namespace web
