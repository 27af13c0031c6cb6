// The browser behind pc/'s interfaces: the canvas is the display, the page's key events the
// keyboard, its timers the clock, and printing the one command it can run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/clock.h"
#include "pc/command_runner.h"
#include "pc/display.h"
#include "pc/key_source.h"

namespace web {

class CanvasDisplay final : public pc::Display {
 public:
  void Present(const pc::ScreenFrame& frame) override;
};

class PageClock final : public pc::Clock {
 public:
  int64_t NowNanos() const override;
  void SleepNanos(int64_t nanos) override;
};

// The page's key names as BIOS key words, with Esc and then a digit as a function key, as the
// terminal has it.
class DomKeys final : public pc::KeySource {
 public:
  explicit DomKeys(pc::Clock& clock);

  void PollKeys(pc::KeyboardBuffer& buffer) override;
  // Suspends until the page has a key; a page waiting here uses no CPU.
  void WaitForKeys(pc::KeyboardBuffer& buffer) override;

 private:
  pc::Clock& clock_;
  std::string name_;
  std::optional<int64_t> lone_escape_at_;
};

// The browser has no command interpreter: the print command opens the browser's print dialog
// on the resume's text, and nothing else can be started.
class PrintingRunner final : public pc::CommandRunner {
 public:
  void RunCommand(std::string_view command_line, pc::CommandOutput& output) override;
  // Never asked (the menu says the shell is not available); it ends the program with error 5
  // rather than pretend.
  void RunInteractive() override;
};

}  // namespace web
