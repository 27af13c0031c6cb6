#include "e2e/program_tour.h"

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/career_fixtures.h"

namespace e2e {

int MainMenuItem(const Screen& screen) {
  // 0 means that no main menu item is lit: another screen is showing, or the bar is only partly
  // drawn.
  if (!ScreenShows(screen, "[ Main Menu ]")) return 0;
  for (int item = 1; item <= 7; ++item) {
    const int row = 8 + item;
    if (screen.At(row, 10).PcAttribute() != kWindowAttribute) continue;
    bool lit = true;
    // Columns 11 to 43 are the inside of the menu's frame; the left edge in column 10 must keep
    // the window colour.
    for (int column = 11; column <= 43; ++column)
      lit = lit && screen.At(row, column).PcAttribute() == kHighlightAttribute;
    if (lit) return item;
  }
  return 0;
}

::testing::AssertionResult WaitForMainMenuOn(PtySession& session, int item) {
  return session.WaitForScreen("the main menu on item " + std::to_string(item),
                               [item](const Screen& s) { return MainMenuItem(s) == item; });
}

::testing::AssertionResult ReachMainMenu(PtySession& session) {
  if (auto notice = session.WaitForText(20, 23, "Hit any key to continue..."); !notice)
    return notice;
  session.SendKeys(" ");
  return WaitForMainMenuOn(session, 1);
}

::testing::AssertionResult ReachBrowser(PtySession& session) {
  // Needs the bar on item 1, as ReachMainMenu leaves it, since a single Down has to land on item
  // 2.
  session.SendKeys(kDownKey);
  session.SendKeys(kEnterKey);
  return session.WaitForScreen("the browser's first page", [](const Screen& s) {
    return ScreenShows(s, "Display Resume") && ScreenShows(s, "Top of File") &&
           s.cursor == Position{3, 3};
  });
}

std::string PlaceName(Place place) {
  switch (place) {
    case Place::kStartUpPause:
      return "StartUpPause";
    case Place::kNoticeGrowing:
      return "NoticeGrowing";
    case Place::kMainMenu:
      return "MainMenu";
    case Place::kSubmenu:
      return "Submenu";
    case Place::kSectionCascade:
      return "SectionCascade";
    case Place::kHelp:
      return "Help";
    case Place::kBrowser:
      return "Browser";
    case Place::kPrint:
      return "Print";
    case Place::kShell:
      return "Shell";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new place lacks a name.
  return "?";
}

void PrintTo(Place place, std::ostream* out) {
  *out << PlaceName(place);
}

SessionOptions CareerReaderWithStandIn(const std::filesystem::path& resume,
                                       const std::filesystem::path& stubs,
                                       std::string_view script) {
  const std::filesystem::path stub = stubs / "interpreter";
  // The process id is written before the script's own commands run, so it is on file by the time
  // any of their output shows. A script that uses exec keeps the same id.
  std::ofstream(stub) << "#!/bin/sh\n"
                         "echo $$ > \"$0.pid\"\n"
                      << script;
  ::chmod(stub.c_str(), 0755);
  SessionOptions options = CareerReaderIn(resume);
  options.comspec = stub.string();
  return options;
}

SessionOptions CareerReaderWithStandInInterpreter(const std::filesystem::path& resume,
                                                  const std::filesystem::path& stubs) {
  // One stub serves both Place::kPrint and Place::kShell: called with -c it prints a line and
  // sleeps, called without it shows a prompt and waits for a line. Because of exec, the recorded
  // id is that of the sleep itself.
  return CareerReaderWithStandIn(resume, stubs,
                                 "if [ \"$1\" = -c ]; then\n"
                                 "  echo printing\n"
                                 "  exec sleep 60\n"
                                 "fi\n"
                                 "printf 'stub$ '\n"
                                 "read line\n");
}

namespace {

::testing::AssertionResult WaitForEarlyModes(PtySession& session) {
  // There is no picture to wait for yet, so the terminal's modes are polled every 2 ms until echo
  // is off, the first visible sign that the program has taken hold of the terminal.
  const auto give_up = std::chrono::steady_clock::now() + kDefaultDeadline;
  while (std::chrono::steady_clock::now() < give_up) {
    if ((session.ModesNow().tty.c_lflag & ECHO) == 0) return ::testing::AssertionSuccess();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return ::testing::AssertionFailure() << "echo never went off";
}

::testing::AssertionResult PressAndWaitFor(PtySession& session, std::string_view keys,
                                           std::string_view text) {
  // The text must not be on the screen already, or the wait would succeed before the keys have had
  // any effect.
  session.SendKeys(keys);
  return session.WaitForScreen(std::string(text),
                               [&](const Screen& s) { return ScreenShows(s, text); });
}

}  // namespace

::testing::AssertionResult StartPrint(PtySession& session, std::string_view shows) {
  // Two Downs from item 1 reach item 3, the print command.
  return PressAndWaitFor(
      session, std::string(kDownKey) + std::string(kDownKey) + std::string(kEnterKey), shows);
}

::testing::AssertionResult Reach(PtySession& session, Place place) {
  switch (place) {
    case Place::kStartUpPause:
      return WaitForEarlyModes(session);
    case Place::kNoticeGrowing:
      return session.WaitForScreen("the notice part-grown", [](const Screen& s) {
        return s.At(11, 36).PcAttribute() == 0x3F && s.At(2, 4).PcAttribute() == 0x5F;
      });
    default:
      break;
  }
  // Every other place lies behind the main menu, and a failure to get there is returned with its
  // own message.
  if (auto menu = ReachMainMenu(session); !menu) return menu;
  switch (place) {
    case Place::kMainMenu:
      return ::testing::AssertionSuccess();
    case Place::kSubmenu:
      return PressAndWaitFor(session, kEnterKey, "[ Work on Resume ]");
    case Place::kSectionCascade:
      if (auto submenu = PressAndWaitFor(session, kEnterKey, "[ Work on Resume ]"); !submenu)
        return submenu;
      return PressAndWaitFor(session,
                             std::string(kDownKey) + std::string(kDownKey) + std::string(kDownKey) +
                                 std::string(kEnterKey),
                             "Work Information 1");
    case Place::kHelp:
      return PressAndWaitFor(session,
                             std::string(kDownKey) + std::string(kDownKey) + std::string(kDownKey) +
                                 std::string(kEnterKey),
                             "With the cursor keys");
    case Place::kBrowser:
      return ReachBrowser(session);
    case Place::kPrint:
      return StartPrint(session, "printing");
    case Place::kShell:
      // Two Ups from item 1 wrap to 7 and then reach 6. The prompt awaited here, like "printing"
      // above, comes from the stub of CareerReaderWithStandInInterpreter, so the session has to be
      // started with it.
      return PressAndWaitFor(
          session, std::string(kUpKey) + std::string(kUpKey) + std::string(kEnterKey), "stub$ ");
    default:
      return ::testing::AssertionFailure() << "no way to " << PlaceName(place);
  }
}

std::string DirectoryListing(const std::filesystem::path& directory) {
  // The iterator's order is unspecified; the map sorts by name, so equal directories give equal
  // text. Subdirectories get a line but are not entered.
  std::map<std::string, std::string> lines;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    // lstat describes a symbolic link itself, not the file it points to.
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    std::ostringstream line;
    line << std::oct << info.st_mode << std::dec << " " << info.st_size << " "
         << info.st_mtim.tv_sec << "." << info.st_mtim.tv_nsec;
    // Only regular files are read; opening a pipe, for one, could block. The hash is good for
    // comparing listings made within one run of the tests, as std::hash promises no more.
    if (S_ISREG(info.st_mode)) {
      std::ostringstream contents;
      contents << std::ifstream(entry.path(), std::ios::binary).rdbuf();
      line << " " << std::hex << std::hash<std::string>{}(contents.str());
    }
    lines[entry.path().filename().string()] = line.str();
  }
  std::string listing;
  for (const auto& [name, line] : lines) listing += name + " " + line + "\n";
  return listing;
}

int StandInPid(const std::filesystem::path& stubs, std::string_view name) {
  std::ifstream in(stubs / (std::string(name) + ".pid"));
  // Stays -1 when the file is missing or still empty, which ProcessGone does not accept as a
  // process that has ended.
  int pid = -1;
  in >> pid;
  return pid;
}

bool ProcessGone(int pid) {
  // kill takes 0 and negative numbers as process groups, so an id that was never recorded must not
  // get that far.
  if (pid <= 0) return false;
  // Signal 0 only asks whether the process exists. Any error but ESRCH, such as a lack of
  // permission, still means that it does.
  if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
  // Ended but not yet reaped by whoever inherited it.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The name in parentheses may itself contain spaces or parentheses, so the state is looked for
  // after the last one: "412 (sh) Z 1" has ") Z" at index 7 and counts as gone.
  const size_t after_name = line.rfind(')');
  return after_name != std::string::npos && line.compare(after_name, 3, ") Z") == 0;
}

}  // namespace e2e
