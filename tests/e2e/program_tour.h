// The ways through the program that the robustness tests take again and again: the keys, how
// the main menu's highlight is read off the screen, and the walk from the start to each screen.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "e2e/career_fixtures.h"
#include "e2e/pty_session.h"

namespace e2e {

// The highlighted item of the main menu, 0 while it is not on the screen.
int MainMenuItem(const Screen& screen);
::testing::AssertionResult WaitForMainMenuOn(PtySession& session, int item);
// From the start: past the start-up notice to the main menu on its first item.
::testing::AssertionResult ReachMainMenu(PtySession& session);
// From the main menu on its first item: the browser on its first page.
::testing::AssertionResult ReachBrowser(PtySession& session);

// The kinds of screen, and of wait, the program can be at when something happens to it.
enum class Place {
  kStartUpPause,   // the terminal's modes taken, nothing drawn yet
  kNoticeGrowing,  // the start-up notice part-grown
  kMainMenu,
  kSubmenu,         // the section submenu
  kSectionCascade,  // the first of the four work windows
  kHelp,
  kBrowser,
  kPrint,  // "Print Resume" with a print command that runs on and on
  kShell,  // "Exit to DOS Shell", the interpreter waiting for a line
};
std::string PlaceName(Place place);
void PrintTo(Place place, std::ostream* out);

// The program in `resume`, its interpreter a stand-in written into `stubs` as "interpreter" that
// writes its process id to "interpreter.pid" and then runs `script` (a shell script; "$0" is the
// stand-in's own path).
SessionOptions CareerReaderWithStandIn(const std::filesystem::path& resume,
                                       const std::filesystem::path& stubs, std::string_view script);
// The same with a stand-in that, given a command line, says "printing" and sleeps for a minute,
// and when interactive prompts "stub$ " and reads a line.
SessionOptions CareerReaderWithStandInInterpreter(const std::filesystem::path& resume,
                                                  const std::filesystem::path& stubs);
// From the main menu on its first item: "Print Resume" chosen, until `shows` is on the screen.
::testing::AssertionResult StartPrint(PtySession& session, std::string_view shows);
// From the start to `place`; waits for it to show.
::testing::AssertionResult Reach(PtySession& session, Place place);

// What a directory holds: each entry's name with its type, size, modification time and a hash
// of its contents, one line each.
std::string DirectoryListing(const std::filesystem::path& directory);
// The process id a stand-in wrote, or -1.
int StandInPid(const std::filesystem::path& stubs, std::string_view name = "interpreter");
// True once no process has the id.
bool ProcessGone(int pid);

}  // namespace e2e
