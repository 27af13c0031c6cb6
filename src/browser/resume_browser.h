// The whole-resume browser: "asc$.dat" shown fifteen lines a page on five fixed pages in a
// full-screen frame, with a movable text cursor; F10 goes back to the main menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "pc/dos_files.h"
#include "resume/file_names.h"
#include "resume/resume_lines.h"

namespace browser {

class ResumeBrowser {
 public:
  static constexpr int kLines = resume::kResumeLineCount;
  static constexpr size_t kLineLength = resume::kResumeLineLength;

  ResumeBrowser(pc::DosFiles& files, console::Console& console);

  // Returns on F10 with the screen cleared in 15 on 5, every file closed and the table empty.
  void BrowseResume();

  // Entries 1 to 64 (index 0 unused); empty outside a browse.
  const resume::ResumeLines& ResumeLines() const { return lines_; }

 private:
  void RunKeyLoop();
  // Tells the narrator the page shown and its lines.
  void TellPage();
  void ActOnKey(const console::KeyPress& key);
  void TurnPage(int16_t step);
  void StepBack(int16_t& position, int16_t lowest);
  void StepForward(int16_t& position, int16_t highest);
  void Bell();
  void Leave();
  void ShowResumePage();
  void DrawBrowserFrame();

  pc::DosFiles& files_;
  console::Console& console_;
  resume::ResumeLines lines_;
  int16_t page_ = 1;
  int16_t cursor_row_ = 3;
  int16_t cursor_column_ = 3;
};

}  // namespace browser
