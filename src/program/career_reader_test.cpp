#include "program/career_reader.h"

#include <gtest/gtest.h>

#include "pc/run_time_error.h"
#include "support/expected_screens.h"
#include "support/screen_picture.h"
#include "support/test_machine.h"

namespace program {
namespace {

using testing_support::RowText;

class StartUpTest : public ::testing::Test {
 protected:
  // Runs until the error, or until the program first waits for a key with none scripted.
  int RunUntilKeyWait() {
    try {
      CareerReader reader(machine_.pc);
      reader.Run();
    } catch (const pc::RunTimeError& error) {
      return error.Number();
    } catch (const testing_support::KeysExhausted&) {
    }
    return 0;
  }

  testing_support::TestMachine machine_;
};

TEST_F(StartUpTest, MissingSettingsFileStopsBeforeAnythingIsDrawn) {
  EXPECT_EQ(RunUntilKeyWait(), pc::kFileNotFound);
  EXPECT_FALSE(machine_.pc.video.Drawn());
  EXPECT_EQ(machine_.clock.TotalSlept(), 0);
}

TEST_F(StartUpTest, UnterminatedLastLineStopsBeforeAnythingIsDrawn) {
  machine_.files.Create("resume$.cfg", "0\r\n0\r\n14\r\n1");
  EXPECT_EQ(RunUntilKeyWait(), pc::kInputPastEnd);
  EXPECT_FALSE(machine_.pc.video.Drawn());
}

TEST_F(StartUpTest, ColourOutOfRangeStopsAfterThePauseAndTheFirstBackdrop) {
  for (const char* settings : {"0\r\n0\r\n32\r\n1\r\n", "0\r\n0\r\n14\r\n16\r\n"}) {
    testing_support::TestMachine fresh;
    fresh.files.Create("resume$.cfg", settings);
    try {
      CareerReader reader(fresh.pc);
      reader.Run();
      ADD_FAILURE() << "accepted " << settings;
    } catch (const pc::RunTimeError& error) {
      EXPECT_EQ(error.Number(), pc::kIllegalFunctionCall);
    }
    EXPECT_EQ(fresh.clock.TotalSlept(), 1'000'000'000);
    EXPECT_EQ(RowText(fresh.pc.video, 2, 1, 75), testing_support::kBackdropPattern);
    EXPECT_EQ(fresh.pc.video.AttrAt(1, 1), 0x5F);
  }
}

TEST_F(StartUpTest, PausesOneSecondThenShowsTheNoticeOverTheBackdrop) {
  machine_.files.Create("resume$.cfg", "1\r\n1\r\n14\r\n9\r\n0\r\n0\r\n0\r\n0\r\n");
  EXPECT_EQ(RunUntilKeyWait(), 0);
  EXPECT_GE(machine_.clock.TotalSlept(), 1'000'000'000);
  // The notice covers rows 2 to 21 up to column 68 and its shadow the row below, so the
  // pattern shows beside it.
  EXPECT_EQ(machine_.pc.video.AttrAt(23, 1), 0x5F);
  EXPECT_EQ(RowText(machine_.pc.video, 6, 69, 7), "    .♦.");  // right of the window and its shadow
  EXPECT_EQ(machine_.pc.video.AttrAt(2, 4), 0x3F);             // the notice's frame
}

}  // namespace
}  // namespace program
