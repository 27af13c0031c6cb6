// The page itself: each call goes to the page's script (page/bridge.js). The calls that wait
// suspend the program (ASYNCIFY) until the page's event or timer comes, so the program uses no
// processor time while it waits, and nor does the page's script: the cursor and blinking text
// blink by the style sheet's animation.
#pragma once

#include "web/page.h"

namespace web {

class ScriptPage final : public Page {
 public:
  void ShowFrame(const pc::ScreenFrame& frame) override;
  void KeepNamedKeys(std::string_view names) override;
  bool NextKeyName(std::string& name) override;
  void WaitForKey() override;
  int64_t NowNanos() const override;
  void Sleep(int64_t nanos) override;
  void Beep() override;
  void ShowWait(std::string_view wait, std::string_view hint, std::string_view words) override;
  void PrintResume() override;
  int SiteFileCount() override;
  std::string SiteFileName(int index) override;
  std::string SiteFileBytes(int index) override;
  void Ended(int status, std::string_view problem) override;
};

}  // namespace web
