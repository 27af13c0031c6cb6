// The pointer beside the keys, through the whole program on the sample resume: each choice made
// by a click or tap, each wait for any key ended by one and each page turned by the wheel leaves
// the reader the same screens as the keys, less the steps of a highlight moving item by item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "program/career_reader.h"
#include "program/program_options.h"
#include "support/screen_picture.h"
#include "support/test_machine.h"

namespace program {
namespace {

using pc::InputEvent;
using pc::PointerAction;
using testing_support::Character;
using testing_support::Extended;

constexpr uint16_t kDown = Extended(pc::kScanDown);
constexpr uint16_t kUp = Extended(pc::kScanUp);
constexpr uint16_t kEnter = Character('\r');
constexpr uint16_t kSpace = Character(' ');
constexpr int kMenuTop = 8;  // both menus' top border row

InputEvent Key(uint16_t key) {
  return InputEvent::Key(key);
}
InputEvent Pointer(PointerAction action, int row, int column) {
  return InputEvent::Pointer({action, static_cast<uint8_t>(row), static_cast<uint8_t>(column)});
}
// A tap on a menu's item, somewhere along its row.
InputEvent TapItem(int item, int column = 20) {
  return Pointer(PointerAction::kPress, kMenuTop + item, column);
}
InputEvent Tap() {
  return Pointer(PointerAction::kPress, 24, 70);
}

struct Wait {
  std::vector<uint8_t> page;  // cells and attributes as the reader sees them
  InputEvent taken;
};

struct ProgramRun {
  std::vector<Wait> waits;
  std::vector<std::vector<uint8_t>> frames;
  std::vector<std::string> said;
};

void LoadSample(testing_support::VirtualFileSystem& files) {
  const std::filesystem::path sample =
      std::filesystem::path(CAREER_TEST_DATA_DIR) / ".." / ".." / "examples" / "sample";
  for (const auto& entry : std::filesystem::directory_iterator(sample)) {
    std::ostringstream contents;
    contents << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    files.Create(entry.path().filename().string(), contents.str());
  }
}

// The program from its start until the script runs out.
ProgramRun RunWith(const std::vector<InputEvent>& script) {
  testing_support::TestMachine machine;
  LoadSample(machine.files);
  for (const InputEvent& input : script) {
    if (input.IsKey()) {
      machine.keys.Add(input.key);
    } else {
      machine.keys.AddPointer(input.pointer.action, input.pointer.row, input.pointer.column);
    }
  }
  ProgramRun run;
  size_t next = 0;
  machine.keys.before_each_key = [&] {
    run.waits.push_back({testing_support::PageBytes(machine.pc.video), script[next++]});
  };
  try {
    CareerReader reader(machine.pc, kWebOptions);
    reader.Run();
    ADD_FAILURE() << "the program ended";
  } catch (const testing_support::KeysExhausted&) {
  }
  for (const auto& frame : machine.display.Frames()) run.frames.push_back(frame.cells);
  run.said = machine.narrator.Said();
  return run;
}

// The waits a reader using the pointer meets: those of the keys, but for the ones a highlight
// passes through on its way to the item (each after an Up or a Down).
std::vector<std::vector<uint8_t>> WaitsWithoutHighlightSteps(const ProgramRun& keys) {
  std::vector<std::vector<uint8_t>> pages;
  for (size_t i = 0; i < keys.waits.size(); ++i) {
    if (i > 0 && (keys.waits[i - 1].taken == Key(kDown) || keys.waits[i - 1].taken == Key(kUp)))
      continue;
    pages.push_back(keys.waits[i].page);
  }
  return pages;
}

std::vector<std::vector<uint8_t>> Pages(const ProgramRun& run) {
  std::vector<std::vector<uint8_t>> pages;
  for (const Wait& wait : run.waits) pages.push_back(wait.page);
  return pages;
}

struct PointerCase {
  const char* name;
  std::vector<InputEvent> keys;
  std::vector<InputEvent> pointer;
};

void PrintTo(const PointerCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

class SameScreensAsTheKeys : public ::testing::TestWithParam<PointerCase> {};

TEST_P(SameScreensAsTheKeys, PointerGivesTheScreensOfTheKeys) {
  const ProgramRun keys = RunWith(GetParam().keys);
  const ProgramRun pointer = RunWith(GetParam().pointer);
  ASSERT_GT(pointer.waits.size(), 2U);
  // Compared as a whole but not printed: a page is 4000 numbers.
  EXPECT_TRUE(Pages(pointer) == WaitsWithoutHighlightSteps(keys))
      << pointer.waits.size() << " waits with the pointer, "
      << WaitsWithoutHighlightSteps(keys).size() << " expected";
  // Where a tap chose an item, the highlight was seen on it first, as the keys left it there.
  for (size_t i = 0; i < keys.waits.size(); ++i) {
    const bool moved =
        i > 0 && (keys.waits[i - 1].taken == Key(kDown) || keys.waits[i - 1].taken == Key(kUp));
    if (keys.waits[i].taken != Key(kEnter) || !moved) continue;
    EXPECT_NE(std::find(pointer.frames.begin(), pointer.frames.end(), keys.waits[i].page),
              pointer.frames.end())
        << "no frame shows the highlight on the item chosen at wait " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    BothMenus, SameScreensAsTheKeys,
    ::testing::Values(
        PointerCase{"HelpClosedByATap",
                    {Key(kEnter), Key(kDown), Key(kDown), Key(kDown), Key(kEnter), Key(kSpace),
                     Key(kSpace)},
                    {Tap(), TapItem(4), Tap(), Key(kSpace)}},
        PointerCase{
            "AboutOnTheBorderColumn",
            {Key(kEnter), Key(kDown), Key(kDown), Key(kDown), Key(kDown), Key(kEnter), Key(kSpace)},
            {Key(kEnter), TapItem(5, 10), Tap()}},
        PointerCase{"FirstItemTappedWhereItIsLit",
                    {Key(kEnter), Key(kEnter), Key(kEnter), Key(kSpace)},
                    {Key(kEnter), TapItem(1, 44), TapItem(1), Tap()}},
        PointerCase{"EducationCascadeOfTwoSchools",
                    {Key(kEnter), Key(kEnter), Key(kDown), Key(kDown), Key(kEnter), Key(kSpace),
                     Key(kSpace), Key(kSpace)},
                    {Tap(), TapItem(1), TapItem(3), Tap(), Tap(), Key(kSpace)}},
        PointerCase{
            "ReturnToMainMenuThenBrowse",
            // The choice is shared by both menus: the main menu comes back on item 6.
            {Key(kEnter), Key(kEnter), Key(kDown), Key(kDown), Key(kDown), Key(kDown), Key(kDown),
             Key(kEnter), Key(kUp), Key(kUp), Key(kUp), Key(kUp), Key(kEnter), Key(kSpace)},
            {Tap(), TapItem(1), TapItem(6), TapItem(2), Key(kSpace)}},
        PointerCase{
            "BrowserPagesTurnedByTheWheel",
            {Key(kEnter), Key(kDown), Key(kEnter), Key(Extended(pc::kScanPgDn)),
             Key(Extended(pc::kScanPgDn)), Key(Extended(pc::kScanPgUp)),
             Key(Extended(pc::kScanPgUp)), Key(Extended(pc::kScanPgUp)),
             Key(Extended(pc::kScanF10))},
            {Key(kEnter), TapItem(2), Pointer(PointerAction::kWheelDown, 5, 5),
             Pointer(PointerAction::kWheelDown, 25, 80), Pointer(PointerAction::kWheelUp, 10, 40),
             Pointer(PointerAction::kWheelUp, 10, 40), Pointer(PointerAction::kWheelUp, 1, 1),
             Key(Extended(pc::kScanF10))}}));

// The pointer's other events change nothing where they mean nothing: a wheel in a menu or in a
// window, a tap beside a menu's items, a tap in the resume browser.
TEST(PointerTest, EventsThatMeanNothingWhereTheyComeChangeNothing) {
  const ProgramRun keys = RunWith({Key(kEnter), Key(kDown), Key(kEnter), Key(kSpace)});
  const ProgramRun pointer = RunWith(
      {Pointer(PointerAction::kWheelDown, 10, 20), Key(kEnter),
       Pointer(PointerAction::kWheelDown, 10, 20), Pointer(PointerAction::kPress, kMenuTop, 20),
       Pointer(PointerAction::kPress, kMenuTop + 8, 20), TapItem(3, 9), TapItem(3, 10 + 35),
       Key(kDown), Key(kEnter), Pointer(PointerAction::kPress, 5, 5), Key(kSpace)});
  std::vector<std::vector<uint8_t>> distinct;
  for (const Wait& wait : pointer.waits)
    if (distinct.empty() || distinct.back() != wait.page) distinct.push_back(wait.page);
  EXPECT_TRUE(distinct == Pages(keys)) << distinct.size() << " distinct screens";
}

TEST(PointerTest, NarrationSaysEachMenuWindowAndPageAsTheReaderMeetsIt) {
  const ProgramRun run = RunWith({Key(kEnter), Key(kDown), Key(kDown), Key(kUp), Key(kEnter),
                                  Key(Extended(pc::kScanPgDn)), Key(Extended(pc::kScanRight)),
                                  Key(Extended(pc::kScanF10)), Key(kUp), Key(kSpace), Key(kEnter),
                                  Key(kEnter), Key(kSpace)});
  ASSERT_EQ(run.said.size(), 12U);
  EXPECT_EQ(run.said[0].substr(0, run.said[0].find('\n')), "Quilx");
  EXPECT_NE(run.said[0].find("\nPelorin - Vitae Works Viewer ver 1.0\n"), std::string::npos);
  EXPECT_TRUE(run.said[0].ends_with("\nHit any key to continue...")) << run.said[0];
  const std::vector<std::string> menus{"Main Menu\nView Resume Sections, 1 of 7",
                                       "Browse Resume, 2 of 7", "Print Resume, 3 of 7",
                                       "Browse Resume, 2 of 7"};
  EXPECT_EQ(std::vector<std::string>(run.said.begin() + 1, run.said.begin() + 5), menus);
  EXPECT_TRUE(run.said[5].starts_with("Display Resume, page 1 of 5\nAPPLICANT NAME\n100 Main"))
      << run.said[5];
  // The cursor moving on the same page says nothing; the next page is said whole.
  EXPECT_TRUE(run.said[6].starts_with("Display Resume, page 2 of 5\nDesigned and maintained"))
      << run.said[6];
  EXPECT_TRUE(run.said[6].ends_with("\nMaintained payroll programs.")) << run.said[6];
  const std::vector<std::string> back{
      "Main Menu\nBrowse Resume, 2 of 7", "View Resume Sections, 1 of 7",
      "Work on Resume\nPersonal Data, 1 of 6",
      "Personal Information\nApplicant Name\n100 Main Street\nAnytown, NY\n10001\nH. "
      "555-0100\nW. 555-0199",
      "Work on Resume\nPersonal Data, 1 of 6"};
  EXPECT_EQ(std::vector<std::string>(run.said.begin() + 7, run.said.end()), back);
}

}  // namespace
}  // namespace program
