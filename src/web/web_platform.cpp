#include "web/web_platform.h"

#include "pc/run_time_error.h"

namespace web {

void CanvasDisplay::Present(const pc::ScreenFrame& frame) {
  page_.ShowFrame(frame);
  // One beep a frame, however many it carries, as the terminal rings its bell.
  if (frame.beeps > 0) page_.Beep();
}

int64_t PageClock::NowNanos() const {
  return page_.NowNanos();
}

void PageClock::SleepNanos(int64_t nanos) {
  page_.Sleep(nanos);
}

void PrintingRunner::RunCommand(std::string_view, pc::CommandOutput&) {
  page_.PrintResume();
}

void PrintingRunner::RunInteractive() {
  throw pc::RunTimeError(pc::kIllegalFunctionCall, "the web page");
}

}  // namespace web
