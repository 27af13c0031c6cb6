/*
 * Tests the light-bar menu by itself, with a seven-item menu in place of the program's own. Keys
 * are queued before MenuSelect() is called, and since that call returns only on Enter or Esc, a
 * script needs one of them for each call. A hook notes the lit item before each key is taken,
 * which gives the path of the bar as a list of numbers. MenuChoice carries over from one call to
 * the next within a test, so a test either sets it or relies on what the last call left.
 */
#include "program/menu_selector.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "support/menu_test_machine.h"
#include "support/screen_picture.h"

namespace program {
namespace {

using namespace program::menu_testing;
using testing_support::AttributePicture;
using testing_support::Picture;
using testing_support::ScreenText;

// A seven-item menu at the main menu's place, over a blank black screen.
MenuSpec SevenItems() {
  MenuSpec menu_spec;
  // Entry 0 is a filler, because the menu shows entries 1 to Count. The three entries after
  // "Seven" stay empty.
  menu_spec.Items = {"", "One", "Two", "Three", "Four", "Five", "Six", "Seven"};
  menu_spec.Count = 7;
  menu_spec.Caption = "[ Test ]";
  menu_spec.Top = 8;
  menu_spec.Left = 10;
  menu_spec.Width = 35;
  menu_spec.Look = {kWindowAttr, window::FrameKind::kDouble, window::ShadowSide::kRight,
                    window::WindowGrowth::kFromCentre};
  menu_spec.HighlightAttr = kHighlightAttr;
  menu_spec.InitialItem = 1;
  return menu_spec;
}

class MenuSelectorTest : public ::testing::Test {
 protected:
  MenuSelectorTest() {
    // This makes every blank cell 0x07, the value the attribute picture below maps to a dot.
    machine_.console.SetColor(7, 0);
    machine_.console.Clear();
    machine_.keys.before_each_key = [this] {
      // The numbers repeat the place and size set in SevenItems(), so a test that moves the window
      // gets no meaningful entries from this hook.
      highlights_.push_back(HighlightedItem(machine_.pc.video, 8, 10, 35, 7));
    };
  }

  MenuMachine machine_;
  MenuSpec menu_spec_ = SevenItems();
  std::vector<int> highlights_;  // the lit item each time a key is taken
};

struct KeyCase {
  const char* name;
  uint16_t key;
  int16_t from;
  int16_t chosen;  // after the key and then Enter
};

// GoogleTest finds this overload through the argument's namespace and prints a case by its name
// instead of dumping the bytes of the struct.
void PrintTo(const KeyCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

class MenuKeyTable : public MenuSelectorTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKeyTable, KeyMovesTheHighlightAsTheTableSays) {
  const KeyCase& key = GetParam();
  // This stands in for an earlier menu: MenuSelect() starts on whatever value other than 0 it
  // finds here.
  machine_.menus.MenuChoice = key.from;
  // Enter turns the bar's position into the return value: Up from 3 gives 2, and a key without a
  // meaning leaves 3. When the key is itself Enter or Esc, the call ends there and the second key
  // is not read.
  machine_.Type({key.key, kEnterKey});
  EXPECT_EQ(machine_.menus.MenuSelect(menu_spec_), key.chosen);
  EXPECT_EQ(machine_.menus.MenuChoice, key.chosen);
  EXPECT_EQ(machine_.windows.WindowDepth(), 0);
}

// The menu compares an extended key by its scan code taken as a character: 45 is the code of '-'
// and 50 that of '2', so Alt+X moves up and Alt+M moves down. Capital H, K, P and M share their
// values with the arrows' scan codes, while 'h' and 'p' are different values and do nothing.
INSTANTIATE_TEST_SUITE_P(
    EveryKey, MenuKeyTable,
    ::testing::Values(
        KeyCase{"UpArrow", kUp, 3, 2}, KeyCase{"LeftArrow", Extended(pc::kScanLeft), 3, 2},
        KeyCase{"CapitalH", Character('H'), 3, 2}, KeyCase{"CapitalK", Character('K'), 3, 2},
        KeyCase{"Minus", Character('-'), 3, 2}, KeyCase{"Digit8", Character('8'), 3, 2},
        KeyCase{"Digit4", Character('4'), 3, 2},
        KeyCase{"AltXHasTheScanCodeOfMinus", Extended(45), 3, 2}, KeyCase{"DownArrow", kDown, 3, 4},
        KeyCase{"RightArrow", Extended(pc::kScanRight), 3, 4},
        KeyCase{"CapitalP", Character('P'), 3, 4}, KeyCase{"CapitalM", Character('M'), 3, 4},
        KeyCase{"Plus", Character('+'), 3, 4}, KeyCase{"Digit2", Character('2'), 3, 4},
        KeyCase{"Digit6", Character('6'), 3, 4},
        KeyCase{"AltMHasTheScanCodeOfDigit2", Extended(50), 3, 4},
        KeyCase{"UpFromTheFirstWrapsToTheLast", kUp, 1, 7},
        KeyCase{"DownFromTheLastWrapsToTheFirst", kDown, 7, 1},
        KeyCase{"LowerCaseH", Character('h'), 3, 3}, KeyCase{"LowerCaseP", Character('p'), 3, 3},
        KeyCase{"Digit5", Character('5'), 3, 3}, KeyCase{"Space", Character(' '), 3, 3},
        KeyCase{"F1", Extended(59), 3, 3}, KeyCase{"F10", Extended(pc::kScanF10), 3, 3},
        KeyCase{"Home", Extended(pc::kScanHome), 3, 3},
        KeyCase{"PgDn", Extended(pc::kScanPgDn), 3, 3},
        KeyCase{"EnterChoosesAtOnce", kEnterKey, 3, 3}, KeyCase{"EscCancels", kEscKey, 3, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& param_info) {
      // This becomes part of the test's name, so the names in the table must be unique and hold
      // only letters, digits and underscores.
      return std::string(param_info.param.name);
    });

TEST_F(MenuSelectorTest, MenuWindowShowsCaptionCentredItemsAndTheHighlightBar) {
  machine_.Type({kEscKey});
  std::string screen;
  std::string attributes;
  machine_.keys.before_each_key = [&] {
    screen = ScreenText(machine_.pc.video);
    attributes = AttributePicture(
        machine_.pc.video, {{0x07, '.'}, {kWindowAttr, 'w'}, {kHighlightAttr, 'H'}, {0x00, 's'}});
  };
  machine_.menus.MenuSelect(menu_spec_);
  // The interior is 33 columns wide. "Four" leaves 33 - 4 = 29 of them free, split into 14 on the
  // left and 15 on the right, so an odd column goes to the right.
  EXPECT_SCREEN(Picture({"", "", "", "", "", "", "", "         ╔════════════[ Test ]═════════════╗",
                         "         ║               One               ║",
                         "         ║               Two               ║",
                         "         ║              Three              ║",
                         "         ║              Four               ║",
                         "         ║              Five               ║",
                         "         ║               Six               ║",
                         "         ║              Seven              ║",
                         "         ╚═ Quilx / Vitae Works Viewer═════╝"}),
                screen);
  const std::string blank(80, '.');
  const std::string window = std::string(9, '.') + std::string(35, 'w') + std::string(36, '.');
  const std::string shadowed =
      std::string(9, '.') + std::string(35, 'w') + "ss" + std::string(34, '.');
  const std::string lit =
      std::string(9, '.') + "w" + std::string(33, 'H') + "wss" + std::string(34, '.');
  const std::string under = std::string(11, '.') + std::string(35, 's') + std::string(34, '.');
  // Seven blank rows come first, then row 8 with the top border, row 9 lit, rows 10 to 16 with the
  // other six items and the bottom border, and row 17 with the shadow. The resize fills up to row
  // 25.
  std::vector<std::string> rows(7, blank);
  rows.insert(rows.end(), {window, lit, shadowed, shadowed, shadowed, shadowed, shadowed, shadowed,
                           shadowed, under});
  rows.resize(25, blank);
  std::string expected;
  for (const std::string& row : rows) expected += row + "\n";
  EXPECT_SCREEN(expected, attributes);
}

TEST_F(MenuSelectorTest, ClosingTheMenuRestoresTheScreenExactly) {
  machine_.console.SetColor(15, 5);
  console::PaintBackground(machine_.console);
  const std::string before = ScreenText(machine_.pc.video);
  const std::string colours_before = AttributePicture(machine_.pc.video, {{0x5F, 'b'}});
  // Two calls share this script. The first moves from 1 to 2 and ends on Enter; the second starts
  // on the remembered 2, moves to 1 and ends on Esc, so both ways of closing are covered.
  machine_.Type({kDown, kEnterKey, kUp, kEscKey});
  EXPECT_EQ(machine_.menus.MenuSelect(menu_spec_), 2);
  EXPECT_SCREEN(before, ScreenText(machine_.pc.video));
  EXPECT_EQ(machine_.menus.MenuSelect(menu_spec_), 0);
  EXPECT_SCREEN(before, ScreenText(machine_.pc.video));
  // The bar changes colours and no text, so a trace of it would show up only in the attributes.
  EXPECT_SCREEN(colours_before, AttributePicture(machine_.pc.video, {{0x5F, 'b'}}));
  EXPECT_EQ(machine_.windows.WindowDepth(), 0);
}

TEST_F(MenuSelectorTest, MovingTheHighlightRecoloursOnlyAndNeverRewritesTheItems) {
  std::vector<std::string> screens;
  // This replaces the fixture's hook, so it has to record the lit item as well as the text.
  machine_.keys.before_each_key = [&] {
    screens.push_back(ScreenText(machine_.pc.video));
    highlights_.push_back(HighlightedItem(machine_.pc.video, 8, 10, 35, 7));
  };
  machine_.Type({kDown, kDown, kUp, kEnterKey});
  EXPECT_EQ(machine_.menus.MenuSelect(menu_spec_), 2);
  // Each entry is taken before its key acts: the bar is on 1, 2 and 3 when Down, Down and Up are
  // read, and on 2 when Enter is.
  EXPECT_EQ(highlights_, (std::vector<int>{1, 2, 3, 2}));
  for (const std::string& screen : screens) EXPECT_EQ(screen, screens.front());
}

TEST_F(MenuSelectorTest, HighlightStartsOnTheInitialItemOnlyWhenNoChoiceIsLeft) {
  menu_spec_.InitialItem = 3;
  machine_.Type({kEnterKey, kEscKey, kEnterKey});
  EXPECT_EQ(machine_.menus.MenuSelect(menu_spec_), 3);  // nothing chosen before: the initial item
  // The Enter before left 3, which equals InitialItem. With 5 the two differ, so a bar on 5 can
  // only come from the remembered choice.
  machine_.menus.MenuChoice = 5;
  EXPECT_EQ(machine_.menus.MenuSelect(menu_spec_), 0);  // a choice left by any menu is kept
  menu_spec_.InitialItem = 0;
  EXPECT_EQ(machine_.menus.MenuSelect(menu_spec_), 1);  // after Esc, and no initial item: item 1
  EXPECT_EQ(highlights_, (std::vector<int>{3, 5, 1}));
}

TEST_F(MenuSelectorTest, ChoiceBeyondASmallerMenuIsClampedToItsLastItem) {
  // The table still holds seven texts, but only the first four are drawn and reachable.
  menu_spec_.Count = 4;
  machine_.menus.MenuChoice = 7;
  machine_.Type({kEnterKey});
  EXPECT_EQ(machine_.menus.MenuSelect(menu_spec_), 4);
  EXPECT_EQ(highlights_, (std::vector<int>{4}));
}

TEST_F(MenuSelectorTest, CountBeyondTheTenItemSlotsIsHeldToTen) {
  // Held to ten, the count gives a window of 10 + 2 = 12 rows, in which items 8 to 10 are empty
  // texts.
  menu_spec_.Count = 40;
  menu_spec_.Top = 2;
  machine_.menus.MenuChoice = 10;
  // Down takes the choice from 10 to 11, which is past the held count and wraps to 1. Measured
  // against the raw 40, the choice would have stayed at 11.
  machine_.Type({kDown, kEnterKey});
  EXPECT_EQ(machine_.menus.MenuSelect(menu_spec_), 1);
  EXPECT_EQ(machine_.windows.WindowDepth(), 0);
}

}  // namespace
}  // namespace program
