// The page around the program, as the program sees it: its canvas, its queue of key names, its
// timer, its print dialog and the site's files it fetched. ScriptPage (script_page.h, over
// page/bridge.js) is the real one, built by em++ alone; everything that uses a Page builds and
// is tested natively too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/display.h"

namespace web {

class Page {
 public:
  virtual ~Page() = default;

  // Copies the frame to the page, which draws on its canvas the cells that changed.
  virtual void ShowFrame(const pc::ScreenFrame& frame) = 0;
  // The names of the keys the page keeps from the browser (one a line).
  virtual void KeepNamedKeys(std::string_view names) = 0;
  // The next key name the page has queued, in the order typed; false when none is. The
  // pointer's events come in the same queue, named as pointer_names.h has them.
  virtual bool NextKeyName(std::string& name) = 0;
  // Returns once the page has a key queued.
  virtual void WaitForKey() = 0;

  // Milliseconds since the page opened, in nanoseconds.
  virtual int64_t NowNanos() const = 0;
  // Returns after at least `nanos` on the page's timer.
  virtual void Sleep(int64_t nanos) = 0;

  // The PC speaker's beep.
  virtual void Beep() = 0;
  // What the program waits for now (`wait`: "menu", "any-key" or "pages"), the keys that act on
  // it, and the words to say of it (empty when nothing new is to be said); UTF-8. At the end,
  // "ended" with no keys and the run-time error's report line, where one ended the program.
  virtual void ShowWait(std::string_view wait, std::string_view hint, std::string_view words) = 0;

  // Opens the browser's print dialog on the resume's text and returns once it is closed.
  virtual void PrintResume() = 0;

  // The number of files the page fetched, and each one's name and bytes.
  virtual int SiteFileCount() = 0;
  virtual std::string SiteFileName(int index) = 0;
  virtual std::string SiteFileBytes(int index) = 0;

  // The program has ended with `status`; `problem` is the message the page shows instead of the
  // screen when the program ended before its first picture, else empty.
  virtual void Ended(int status, std::string_view problem) = 0;
};

}  // namespace web
