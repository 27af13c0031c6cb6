// A web page for the web layer's unit tests: key names typed into its queue (each at a moment of
// its own clock), the files it fetched, and a record of what the program asked of it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/display.h"
#include "pc/scripted_keys.h"
#include "web/page.h"

namespace testing_support {

class ScriptedPage final : public web::Page {
 public:
  struct PageEnd {
    int status;
    std::string problem;
  };

  // Queues the key `name`, typed `after` nanoseconds after the one before it.
  void Type(std::string name, int64_t after = 0) {
    typed_at_ += after;
    queue_.push_back({std::move(name), typed_at_});
  }
  void AddFile(std::string name, std::string bytes) {
    files_.emplace_back(std::move(name), std::move(bytes));
  }

  bool Queued() const { return !queue_.empty(); }
  const std::string& KeptNames() const { return kept_names_; }
  int FramesShown() const { return frames_shown_; }
  int Prints() const { return prints_; }
  int Waits() const { return waits_; }
  int Beeps() const { return beeps_; }
  struct WaitShown {
    std::string wait;
    std::string hint;
    std::string words;
  };
  const std::vector<WaitShown>& WaitsShown() const { return waits_shown_; }
  const std::optional<PageEnd>& End() const { return ended_; }

  void ShowFrame(const pc::ScreenFrame&) override { ++frames_shown_; }
  void KeepNamedKeys(std::string_view names) override { kept_names_ = names; }
  // A key is handed out once the page's time has reached the moment it was typed.
  bool NextKeyName(std::string& name) override {
    if (queue_.empty() || queue_.front().at > now_) return false;
    name = queue_.front().name;
    queue_.pop_front();
    return true;
  }
  // Time runs on to the next key typed, as a reader's pause would pass; with none left the
  // run is over, so that no test hangs.
  void WaitForKey() override {
    ++waits_;
    if (queue_.empty()) throw pc::KeysRanOut();
    if (queue_.front().at > now_) now_ = queue_.front().at;
  }
  int64_t NowNanos() const override { return now_; }
  void Sleep(int64_t nanos) override { now_ += nanos > 0 ? nanos : 0; }
  void Beep() override { ++beeps_; }
  void ShowWait(std::string_view wait, std::string_view hint, std::string_view words) override {
    waits_shown_.push_back({std::string(wait), std::string(hint), std::string(words)});
  }
  void PrintResume() override { ++prints_; }
  int SiteFileCount() override { return static_cast<int>(files_.size()); }
  std::string SiteFileName(int index) override { return files_.at(index).first; }
  std::string SiteFileBytes(int index) override { return files_.at(index).second; }
  void Ended(int status, std::string_view problem) override {
    ended_ = PageEnd{status, std::string(problem)};
  }

 private:
  struct Typed {
    std::string name;
    int64_t at;
  };
  std::deque<Typed> queue_;
  std::vector<std::pair<std::string, std::string>> files_;
  std::string kept_names_;
  int64_t now_ = 1'000'000'000;
  int64_t typed_at_ = 1'000'000'000;
  int frames_shown_ = 0;
  int prints_ = 0;
  int beeps_ = 0;
  std::vector<WaitShown> waits_shown_;
  int waits_ = 0;
  std::optional<PageEnd> ended_;
};

}  // namespace testing_support
