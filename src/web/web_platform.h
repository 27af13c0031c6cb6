// The web page behind pc/'s interfaces: its canvas is the display, its timers the clock, and
// printing the one command it can run. The page's keys are DomKeys (dom_keys.h) and its files
// the SiteDirectory (site_directory.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/clock.h"
#include "pc/command_runner.h"
#include "pc/display.h"
#include "web/page.h"

namespace web {

class CanvasDisplay final : public pc::Display {
 public:
  explicit CanvasDisplay(Page& page) : page_(page) {}
  void Present(const pc::ScreenFrame& frame) override;

 private:
  Page& page_;
};

class PageClock final : public pc::Clock {
 public:
  explicit PageClock(Page& page) : page_(page) {}
  int64_t NowNanos() const override;
  void SleepNanos(int64_t nanos) override;

 private:
  Page& page_;
};

// The page has no command interpreter: the print command opens the browser's print dialog on
// the resume's text, and nothing else can be started.
class PrintingRunner final : public pc::CommandRunner {
 public:
  explicit PrintingRunner(Page& page) : page_(page) {}
  void RunCommand(std::string_view command_line, pc::CommandOutput& output) override;
  // Never asked (the menu says the shell is not available); it ends the program with error 5
  // rather than pretend.
  void RunInteractive() override;

 private:
  Page& page_;
};

}  // namespace web
