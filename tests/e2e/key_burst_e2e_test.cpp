// Bursts of arrow keys arriving at once, as a paste or SSH's batching delivers them: the program
// reads the terminal a few bytes at a time and is busy drawing in between, yet every key counts
// and the highlight or the cursor ends exactly where the keys say. A burst is written whole or
// in two writes split at a given byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/career_fixtures.h"
#include "e2e/program_tour.h"
#include "e2e/pty_session.h"

namespace e2e {
namespace {

struct Burst {
  int keys;
  size_t split;  // 0: one write
};

void PrintTo(const Burst& burst, std::ostream* out) {
  *out << burst.keys << "Keys";
  if (burst.split > 0) *out << "SplitAt" << burst.split;
}

const Burst kBursts[] = {{10, 0}, {22, 0}, {50, 0}, {200, 0}, {200, 1}, {200, 32}, {200, 63}};

std::string Repeated(std::string_view key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}

void SendBurst(PtySession& session, const std::string& keys, size_t split) {
  if (split == 0) {
    session.SendKeys(keys);
    return;
  }
  const std::string_view all(keys);
  session.SendKeysInPieces({all.substr(0, split), all.substr(split)});
}

class KeyBurstAtTheMainMenu : public ::testing::TestWithParam<Burst> {};

// Downs and then Ups that come to "HELP" from the first item, so Enter after the burst opens
// the help screen exactly when no key of the burst went astray.
TEST_P(KeyBurstAtTheMainMenu, EveryArrowMovesTheHighlightOnce) {
  const Burst burst = GetParam();
  int ups = 0;
  while (((burst.keys - 2 * ups) % 7 + 7) % 7 != 3) ++ups;
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  PtySession session(CareerReaderIn(directory.Path()));
  ASSERT_TRUE(ReachMainMenu(session));

  SendBurst(session, Repeated(kDownKey, burst.keys - ups) + Repeated(kUpKey, ups), burst.split);
  session.SendKeys(kEnterKey);
  ASSERT_TRUE(session.WaitForScreen("the help screen, or another one",
                                    [](const Screen& s) { return MainMenuItem(s) == 0; }));
  EXPECT_TRUE(session.WaitForText(4, 20, "With the cursor keys select an option from"));
  session.SendKeys("q");
  EXPECT_TRUE(WaitForMainMenuOn(session, 4));
}

INSTANTIATE_TEST_SUITE_P(Bursts, KeyBurstAtTheMainMenu, ::testing::ValuesIn(kBursts),
                         ::testing::PrintToStringParamName());

// The browser's cursor after `keys` groups of Right, Right, Left from row 3, column 3: the
// arrows keep it between columns 4 and 76.
int BrowserColumnAfter(const std::vector<std::string_view>& keys) {
  int column = 3;
  for (const std::string_view key : keys)
    column = std::clamp(column + (key == kRightKey ? 1 : -1), 4, 76);
  return column;
}

class KeyBurstInTheBrowser : public ::testing::TestWithParam<Burst> {};

// PgDn after the burst turns to page 2 only once every key before it has been taken, and leaves
// the cursor where the burst put it.
TEST_P(KeyBurstInTheBrowser, EveryArrowMovesTheCursorOnce) {
  const Burst burst = GetParam();
  std::vector<std::string_view> keys;
  for (int i = 0; i < burst.keys; ++i) keys.push_back(i % 3 == 2 ? kLeftKey : kRightKey);
  std::string bytes;
  for (const std::string_view key : keys) bytes += key;
  const Position expected{3, BrowserColumnAfter(keys)};
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  PtySession session(CareerReaderIn(directory.Path()));
  ASSERT_TRUE(ReachMainMenu(session));
  ASSERT_TRUE(ReachBrowser(session));

  SendBurst(session, bytes, burst.split);
  session.SendKeys(kPgDnKey);
  Position last_cursor;
  EXPECT_TRUE(
      session.WaitForScreen("page 2 with the cursor at column " + std::to_string(expected.column),
                            [&](const Screen& s) {
                              last_cursor = s.cursor;
                              return ScreenShows(s, "PgUp or PgDn") && s.cursor == expected;
                            }))
      << "cursor last at row " << last_cursor.row << ", column " << last_cursor.column;
}

INSTANTIATE_TEST_SUITE_P(Bursts, KeyBurstInTheBrowser, ::testing::ValuesIn(kBursts),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace e2e
