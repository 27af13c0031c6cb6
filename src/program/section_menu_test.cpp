#include "program/section_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/run_time_error.h"
#include "support/expected_screens.h"
#include "support/menu_test_machine.h"
#include "support/screen_picture.h"

namespace program {
namespace {

using namespace program::menu_testing;
using testing_support::AttributePicture;
using testing_support::BackdropPicture;
using testing_support::BackdropWithRows;
using testing_support::ScreenText;

struct Seen {
  std::string screen;
  int highlight;
  uint8_t console_attribute;
};

class SectionMenuTest : public ::testing::Test {
 protected:
  SectionMenuTest() {
    machine.keys.before_each_key = [this] {
      seen.push_back({ScreenText(machine.pc.video), HighlightedItem(machine.pc.video, 8, 10, 30, 6),
                      machine.console.Attribute()});
    };
  }

  void LoadSample() {
    const std::filesystem::path sample =
        std::filesystem::path(CAREER_TEST_DATA_DIR) / ".." / ".." / "examples" / "sample";
    for (const auto& entry : std::filesystem::directory_iterator(sample)) {
      std::ostringstream contents;
      contents << std::ifstream(entry.path(), std::ios::binary).rdbuf();
      machine.files.Create(entry.path().filename().string(), contents.str());
    }
  }
  void Choose(int from, int to) {
    for (int item = from; item < to; ++item) machine.Type({kDown});
    machine.Type({kEnterKey});
  }
  void Run() {
    SectionMenu menu(machine.menus, menu_spec, screens, machine.console, colours);
    menu.Run();
  }

  MenuMachine machine;
  MenuSpec menu_spec;
  sections::SectionScreens screens{machine.pc.files, machine.windows, machine.console};
  resume::ColourSettings colours{14, 1};
  std::vector<Seen> seen;
};

TEST_F(SectionMenuTest, SubmenuOpensOverTheBackdropWithItsCaptionItemsAndBar) {
  std::string attributes;
  machine.keys.before_each_key = [&] {
    attributes = AttributePicture(machine.pc.video, {{0x5F, 'b'}, {kWindowAttr, 'w'}, {0, 's'}});
    seen.push_back({ScreenText(machine.pc.video), 0, 0});
  };
  Choose(1, 6);
  Run();
  EXPECT_SCREEN(
      BackdropWithRows(
          8,
          {
              "         ╔════[ Work on Resume ]══════╗",
              "         ║        Personal Data       ║",
              "   .♦.   ║      Job Obj./Summary      ║   .♦.       .♦.       .♦.       .♦.",
              "         ║          Education         ║",
              "         ║       Work Experience      ║",
              "         ║         References         ║",
              "   .♦.   ║     Return to Main Menu    ║   .♦.       .♦.       .♦.       .♦.",
              "         ╚═ Quilx / Vitae Works Viewer╝",
          }),
      seen.front().screen);
  // The last key was taken with the bar on "Return to Main Menu", row 14, columns 11 to 38.
  const std::string backdrop(80, 'b');
  std::string expected;
  for (int row = 1; row <= 25; ++row) {
    if (row == 8) {
      expected += std::string(9, 'b') + std::string(30, 'w') + std::string(41, 'b');
    } else if (row >= 9 && row <= 15) {
      expected += std::string(9, 'b') +
                  (row == 14 ? "w" + std::string(28, 'b') + "w" : std::string(30, 'w')) + "ss" +
                  std::string(39, 'b');
    } else if (row == 16) {
      expected += std::string(11, 'b') + std::string(30, 's') + std::string(39, 'b');
    } else {
      expected += backdrop;
    }
    expected += "\n";
  }
  EXPECT_SCREEN(expected, attributes);
}

TEST_F(SectionMenuTest, ReturnToMainMenuPaintsTheBackdropAndLeavesChoiceSix) {
  machine.menus.MenuChoice = 1;
  Choose(1, 6);
  Run();
  EXPECT_EQ(machine.menus.MenuChoice, 6);
  EXPECT_EQ(machine.windows.WindowDepth(), 0);
  EXPECT_SCREEN(BackdropPicture(), ScreenText(machine.pc.video));
  EXPECT_EQ(machine.console.Attribute(), 0x5F);
}

TEST_F(SectionMenuTest, EscStaysInTheSubmenuWhichOpensAgainOnTheFirstItem) {
  machine.menus.MenuChoice = 1;
  machine.Type({kDown, kDown, kEscKey});
  Choose(1, 6);
  Run();
  EXPECT_EQ(seen[2].highlight, 3);
  EXPECT_EQ(seen[3].highlight, 1);
  EXPECT_EQ(seen[3].screen, seen[0].screen);
}

TEST_F(SectionMenuTest, ConfiguredColoursAreSetBeforeEverySelection) {
  LoadSample();
  machine.menus.MenuChoice = 1;
  machine.Type({kEnterKey, kEnterKey, kEscKey});  // Personal Data and its one key, then Esc
  Choose(1, 6);
  Run();
  ASSERT_EQ(seen.size(), 9u);
  for (size_t key = 0; key < seen.size(); ++key) {
    if (key != 1) {
      EXPECT_EQ(seen[key].console_attribute, 0x1E) << key;  // 14 on 1
    }
  }
  // Key 1 went to the personal data screen, whose backdrop leaves bright white on magenta.
  EXPECT_NE(seen[1].screen.find("Personal Information"), std::string::npos);
}

TEST_F(SectionMenuTest, SectionScreenReturnsToTheSubmenuOnTheItemJustShown) {
  LoadSample();
  machine.menus.MenuChoice = 1;
  Choose(1, 3);                      // Education
  machine.Type({kEscKey, kEscKey});  // its two windows, one key each
  Choose(3, 6);
  Run();
  EXPECT_NE(seen[3].screen.find("Education Information 1"), std::string::npos);
  EXPECT_NE(seen[4].screen.find("Education Information 2"), std::string::npos);
  EXPECT_EQ(seen[5].highlight, 3);
  EXPECT_EQ(seen[5].screen, seen[0].screen);  // the backdrop repainted under the submenu
}

TEST_F(SectionMenuTest, EnteringAgainWorksTheSameWay) {
  machine.menus.MenuChoice = 1;
  Choose(1, 6);
  Run();
  const std::vector<Seen> first = seen;
  seen.clear();
  machine.menus.MenuChoice = 1;
  Choose(1, 6);
  Run();
  ASSERT_EQ(seen.size(), first.size());
  for (size_t key = 0; key < seen.size(); ++key) EXPECT_EQ(seen[key].screen, first[key].screen);
}

struct SectionItem {
  int item;
  const char* file;
};

void PrintTo(const SectionItem& section, std::ostream* out) {
  *out << "item " << section.item << " reading " << section.file;
}

class SectionDispatch : public SectionMenuTest,
                        public ::testing::WithParamInterface<SectionItem> {};

// With no section files at all, each item stops at the first file its screen reads.
TEST_P(SectionDispatch, EachItemShowsItsOwnSection) {
  machine.menus.MenuChoice = 1;
  Choose(1, GetParam().item);
  try {
    Run();
    ADD_FAILURE() << "no error";
  } catch (const pc::RunTimeError& error) {
    EXPECT_EQ(error.Number(), pc::kFileNotFound);
    EXPECT_EQ(error.File(), GetParam().file);
  }
}

INSTANTIATE_TEST_SUITE_P(Items, SectionDispatch,
                         ::testing::Values(SectionItem{1, "resume$.per"},
                                           SectionItem{2, "RESUME$.OBJ"},
                                           SectionItem{3, "resume$.edu"},
                                           SectionItem{4, "resume$.wk1"},
                                           SectionItem{5, "resume$.ref"}));

}  // namespace
}  // namespace program
