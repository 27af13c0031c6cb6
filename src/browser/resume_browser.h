// The whole-resume browser: "asc$.dat" shown fifteen lines a page on five fixed pages in a
// full-screen frame, with a movable text cursor; F10 goes back to the main menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/dos_files.h"
#include "shell/console.h"

namespace browser {

inline constexpr std::string_view kResumeFileName = "asc$.dat";

class ResumeBrowser {
 public:
  static constexpr int kLines = 64;
  static constexpr size_t kLineLength = 255;

  ResumeBrowser(pc::DosFiles& files, shell::Console& console);

  // Returns on F10 with the screen cleared in 15 on 5, every file closed and the table empty.
  void BrowseResume();

  // Entries 1 to 64 (index 0 unused); empty outside a browse.
  const std::array<std::string, kLines + 1>& ResumeLines() const { return lines_; }

 private:
  void ReadResumeLines(pc::DataFile& file);
  void RunKeyLoop();
  void ActOnKey(const shell::KeyPress& key);
  void TurnPage(int16_t step);
  void StepBack(int16_t& position, int16_t lowest);
  void StepForward(int16_t& position, int16_t highest);
  void Bell();
  void Leave();
  void ShowResumePage();
  void DrawBrowserFrame();

  pc::DosFiles& files_;
  shell::Console& console_;
  std::array<std::string, kLines + 1> lines_;
  int16_t page_ = 1;
  int16_t cursor_row_ = 3;
  int16_t cursor_column_ = 3;
};

}  // namespace browser
