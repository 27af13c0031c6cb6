/*
 * Drives the section submenu with typed keys on a test machine and checks what stood on the screen
 * whenever a key was about to be taken. The fixture's hook appends one snapshot per key to seen_,
 * so an index into it is the number of keys already taken. A test queues its whole key sequence
 * first and then calls Run, which comes back only through "Return to Main Menu" or an exception.
 * The parameterized cases tie each item to the first file its screen reads.
 */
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
  // Background times 16 plus foreground: 14 on 1 gives 16 + 14 = 0x1E.
  uint8_t console_attribute;
};

class SectionMenuTest : public ::testing::Test {
 protected:
  SectionMenuTest() {
    machine_.keys.before_each_key = [this] {
      // 8, 10, 30 and 6 repeat the top row, left column, width and item count of the submenu's own
      // StandardMenu call; change them together, or the bar is looked for in the wrong cells.
      seen_.push_back({ScreenText(machine_.pc.video),
                       HighlightedItem(machine_.pc.video, 8, 10, 30, 6),
                       machine_.console.Attribute()});
    };
  }

  // Copies the sample resume into the test machine under bare file names, in binary so that no
  // byte is altered. Tests in which a section screen has to come back need it.
  void LoadSample() {
    const std::filesystem::path sample =
        std::filesystem::path(CAREER_TEST_DATA_DIR) / ".." / ".." / "examples" / "sample";
    for (const auto& entry : std::filesystem::directory_iterator(sample)) {
      std::ostringstream contents;
      contents << std::ifstream(entry.path(), std::ios::binary).rdbuf();
      machine_.files.Create(entry.path().filename().string(), contents.str());
    }
  }
  // Moves the bar from item `from`, where it must already stand, down to item `to` and presses
  // Enter: Choose(1, 6) types five Downs and an Enter, Choose(1, 1) just the Enter.
  void Choose(int from, int to) {
    for (int item = from; item < to; ++item) machine_.Type({kDown});
    machine_.Type({kEnterKey});
  }
  void Run() {
    SectionMenu menu(machine_.menus, menu_spec_, screens_, machine_.console, colours_);
    menu.Run();
  }

  // Has to stay ahead of screens_, whose initializer uses it: members are constructed in the order
  // of their declaration.
  MenuMachine machine_;
  MenuSpec menu_spec_;
  sections::SectionScreens screens_{machine_.pc.files, machine_.windows, machine_.console};
  resume::ColourSettings colours_{14, 1};
  std::vector<Seen> seen_;
};

TEST_F(SectionMenuTest, SubmenuOpensOverTheBackdropWithItsCaptionItemsAndBar) {
  std::string attributes;
  // Replaces the fixture's hook. `attributes` is overwritten at each key, so after Run it holds
  // the picture from just before the last one.
  machine_.keys.before_each_key = [&] {
    attributes = AttributePicture(machine_.pc.video, {{0x5F, 'b'}, {kWindowAttr, 'w'}, {0, 's'}});
    seen_.push_back({ScreenText(machine_.pc.video), 0, 0});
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
      seen_.front().screen);
  // The last key was taken with the bar on "Return to Main Menu", row 14, columns 11 to 38.
  const std::string backdrop(80, 'b');
  // Each row adds up to 80 cells: 9 + 30 + 41 at the top, where there is no shadow, 9 + 30 + 2 +
  // 39 beside the window, and 11 + 30 + 39 for the shadow beneath. The bar shares the backdrop's
  // attribute, so it too reads as 'b'.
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
  machine_.menus.MenuChoice = 1;
  Choose(1, 6);
  Run();
  EXPECT_EQ(machine_.menus.MenuChoice, 6);
  EXPECT_EQ(machine_.windows.WindowDepth(), 0);
  EXPECT_SCREEN(BackdropPicture(), ScreenText(machine_.pc.video));
  EXPECT_EQ(machine_.console.Attribute(), 0x5F);
}

TEST_F(SectionMenuTest, EscStaysInTheSubmenuWhichOpensAgainOnTheFirstItem) {
  machine_.menus.MenuChoice = 1;
  machine_.Type({kDown, kDown, kEscKey});
  Choose(1, 6);
  Run();
  // Keys 0 to 2 are the two Downs and Esc, so snapshot 3 is the first of the reopened menu.
  EXPECT_EQ(seen_[2].highlight, 3);
  EXPECT_EQ(seen_[3].highlight, 1);
  EXPECT_EQ(seen_[3].screen, seen_[0].screen);
}

TEST_F(SectionMenuTest, ConfiguredColoursAreSetBeforeEverySelection) {
  LoadSample();
  machine_.menus.MenuChoice = 1;
  machine_.Type({kEnterKey, kEnterKey, kEscKey});  // Personal Data and its one key, then Esc
  Choose(1, 6);
  Run();
  // Enter, the screen's one key, Esc, then five Downs and Enter: 1 + 1 + 1 + 6 = 9.
  ASSERT_EQ(seen_.size(), 9u);
  for (size_t key = 0; key < seen_.size(); ++key) {
    if (key != 1) {
      EXPECT_EQ(seen_[key].console_attribute, 0x1E) << key;  // 14 on 1
    }
  }
  // Key 1 went to the personal data screen, whose backdrop leaves bright white on magenta.
  EXPECT_NE(seen_[1].screen.find("Personal Information"), std::string::npos);
}

TEST_F(SectionMenuTest, SectionScreenReturnsToTheSubmenuOnTheItemJustShown) {
  LoadSample();
  machine_.menus.MenuChoice = 1;
  Choose(1, 3);                       // Education
  machine_.Type({kEscKey, kEscKey});  // its two windows, one key each
  Choose(3, 6);
  Run();
  EXPECT_NE(seen_[3].screen.find("Education Information 1"), std::string::npos);
  EXPECT_NE(seen_[4].screen.find("Education Information 2"), std::string::npos);
  // Choosing took keys 0 to 2 and the two windows 3 and 4, so key 5 is the submenu's first after
  // coming back.
  EXPECT_EQ(seen_[5].highlight, 3);
  EXPECT_EQ(seen_[5].screen, seen_[0].screen);  // the backdrop repainted under the submenu
}

TEST_F(SectionMenuTest, EnteringAgainWorksTheSameWay) {
  machine_.menus.MenuChoice = 1;
  Choose(1, 6);
  Run();
  const std::vector<Seen> first = seen_;
  seen_.clear();
  // Choose(1, 6) counts from item 1, but the first run left MenuChoice at 6.
  machine_.menus.MenuChoice = 1;
  Choose(1, 6);
  Run();
  ASSERT_EQ(seen_.size(), first.size());
  for (size_t key = 0; key < seen_.size(); ++key) EXPECT_EQ(seen_[key].screen, first[key].screen);
}

struct SectionItem {
  int item;
  const char* file;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in SectionItem's
// namespace.
void PrintTo(const SectionItem& section, std::ostream* out) {
  *out << "item " << section.item << " reading " << section.file;
}

class SectionDispatch : public SectionMenuTest,
                        public ::testing::WithParamInterface<SectionItem> {};

// With no section files at all, each item stops at the first file its screen reads.
TEST_P(SectionDispatch, EachItemShowsItsOwnSection) {
  machine_.menus.MenuChoice = 1;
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
