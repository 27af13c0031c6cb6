/*
 * Runs the section screens on an emulated PC with small resume files and scripted keys, and
 * compares whole screens with drawn pictures. The fixture writes the files, paints the backdrop
 * and sets a console colour. A test queues its keys first, because the waits happen inside the
 * Show call, and afterwards reads one snapshot per scripted key, showing the screen as that window
 * waited. A shared final check expects the backdrop back, with no window open and no key left.
 */
#include "sections/section_screens.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pc/run_time_error.h"
#include "support/expected_screens.h"
#include "support/screen_picture.h"
#include "support/test_machine.h"

namespace sections {
namespace {

using testing_support::BackdropPicture;
using testing_support::BackdropWithRows;
using testing_support::FilledPicture;
using testing_support::ReplaceRows;
using testing_support::ScreenText;
using Snapshot = testing_support::ScriptedKeySource::Snapshot;

// Letters for attribute bytes in the colour pictures: m is the backdrop (bright white on magenta),
// c a window (bright white on cyan), and a blank the window's shadow, black on black.
const std::map<uint8_t, char> kColours = {{0x5F, 'm'}, {0x3F, 'c'}, {0x00, ' '}};

constexpr uint16_t kLetter = pc::KeyWord(0x2D, 'x');
constexpr uint16_t kEscapeKey = pc::KeyWord(0x01, 27);
// A zero character makes these extended keys, told apart by scan code alone: 59 is F1, 80 the down
// arrow.
constexpr uint16_t kF1 = pc::KeyWord(59, 0);
constexpr uint16_t kDown = pc::KeyWord(80, 0);

// Seven fields, one to a line. City and state share a row on the screen, so they give six lines of
// text.
constexpr std::string_view kPersonal =
    "Applicant Name\r\n100 Main Street\r\nAnytown\r\nNY\r\n10001\r\n555-0100\r\n555-0199\r\n";
// The quotes keep the comma of the second line from ending its field, and they are not shown.
constexpr std::string_view kObjective =
    "A systems analyst position in a growing company\r\n"
    "\"where planning, programming and training skills\"\r\n"
    "are put to good use.\r\n"
    "\r\n";
constexpr std::string_view kEducation =
    "Anytown College,Anytown,NY,Bachelor of Science,1980 to 1984\r\n"
    "Anytown High School,Anytown,NY,Diploma,1980\r\n";
// The quoted street has 38 characters, exactly the inside width of a 40-column window, so it
// touches both borders.
constexpr std::string_view kReferences =
    "Ref One Name\r\n1 First Street\r\nAnytown\r\nNY\r\n"
    "Reference Two Name\r\n\"22 Second Street, Building 7, Suite 40\"\r\nOthertown\r\nPA\r\n";
// One entry per file, matched by index with resume::kWorkFiles, so the order here decides which
// window shows which employer. Each has ten fields; the two years share a row, as do city and
// state, giving eight lines of text.
constexpr std::array<std::string_view, 4> kWork = {
    "Example Works Inc.\r\n1988\r\n1992\r\nAnytown\r\nNY\r\nSystems Analyst\r\n"
    "Designed order systems\r\nLed a team of four\r\nWrote the manuals\r\nTrained the users\r\n",
    "Sample Data Corp.\r\n1985\r\n1988\r\nOthertown\r\nPA\r\nProgrammer\r\n"
    "Wrote billing programs\r\nConverted the reports\r\nSupported three offices\r\n"
    "Trained new staff\r\n",
    "Placeholder Supply Co.\r\n1984\r\n1985\r\nAnytown\r\nNY\r\nJunior Programmer\r\n"
    "Maintained payroll\r\nTested each release\r\nKept the library\r\nAnswered questions\r\n",
    "Anytown College Computer Center\r\n1982\r\n1984\r\nAnytown\r\nNY\r\nStudent Operator\r\n"
    "Ran the nightly batch jobs\r\nMounted tapes\r\nPrinted the reports\r\n"
    "Kept the operations log\r\n",
};

// The program as the section submenu leaves it: backdrop painted, configured colours set, no
// window open.
class SectionScreensTest : public ::testing::Test {
 protected:
  SectionScreensTest() {
    machine_.WatchScreen(kColours);
    machine_.files.Create("resume$.per", kPersonal);
    machine_.files.Create("resume$.obj", kObjective);
    machine_.files.Create("resume$.edu", kEducation);
    machine_.files.Create("resume$.ref", kReferences);
    for (size_t i = 0; i < kWork.size(); ++i)
      machine_.files.Create(resume::kWorkFiles[i], kWork[i]);
    console::PaintBackground(machine_.console);
    // Set after the painting, so that 14 on 1 (0x1E) is in force when a section starts. It has no
    // letter in kColours and differs from the window colour, so a window wrongly drawn in it would
    // not match the colour pictures.
    machine_.console.SetColor(14, 1);
  }

  // Every key of the script taken, nothing left over, the stack empty and the backdrop back.
  void ExpectBackdropAndNothingOpen() {
    EXPECT_SCREEN(BackdropPicture(), ScreenText(machine_.pc.video));
    EXPECT_EQ(machine_.windows.WindowDepth(), 0);
    EXPECT_TRUE(machine_.pc.keyboard.Buffer().Empty());
    // The fixture left 14 on 1, so 0x5F shows that the section ran to its end, where ShowCascade
    // paints the backdrop.
    EXPECT_EQ(machine_.console.Attribute(), 0x5F);
  }

  // This must come first: screens_ keeps references to parts of machine_, and seen_ refers to the
  // key source's own list. Being a reference, seen_ also shows snapshots taken after construction.
  testing_support::TestMachine machine_;
  SectionScreens screens_{machine_.pc.files, machine_.windows, machine_.console};
  const std::vector<Snapshot>& seen_ = machine_.keys.Snapshots();
};

TEST_F(SectionScreensTest, PersonalDataIsOneWindowWithSixCentredLines) {
  machine_.Type({kLetter});
  screens_.ShowPersonal();
  ASSERT_EQ(seen_.size(), 1u);
  // Of the 40 columns 38 are inside. The 14 characters of the name leave 12 blanks on each side;
  // the 15 of the street leave 23, and the odd one goes to the left, 12 against 11.
  EXPECT_SCREEN(
      BackdropWithRows(
          5, {"         ╓─Personal Information─────────────────╖",
              "   .♦.   ║                                      ║   .♦.       .♦.       .♦.",
              "         ║            Applicant Name            ║",
              "         ║            100 Main Street           ║",
              "         ║              Anytown, NY             ║",
              "   .♦.   ║                 10001                ║   .♦.       .♦.       .♦.",
              "         ║              H. 555-0100             ║",
              "         ║              W. 555-0199             ║",
              "         ║                                      ║",
              "   .♦.   ╙─ Quilx / Vitae Works Viewer──────────╜   .♦.       .♦.       .♦."}),
      seen_[0].text);
  // Text alone cannot show colours, so they are compared separately. The shadow is the window's
  // rectangle moved two columns left and one row down. Counting columns from 0, the window fills
  // columns 9 to 48 of rows 5 to 14, and its shadow shows in columns 7 and 8 from row 6 and along
  // row 15.
  EXPECT_SCREEN(
      ReplaceRows(
          FilledPicture('m'), 5,
          {"mmmmmmmmmccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
           "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
           "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
           "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
           "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
           "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
           "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
           "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
           "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
           "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
           "mmmmmmm                                        mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm"}),
      seen_[0].attributes);
  ExpectBackdropAndNothingOpen();
}

TEST_F(SectionScreensTest, ObjectiveCaptionEndsWithASpaceAndAnEmptyLineWritesNothing) {
  machine_.Type({kEscapeKey});
  screens_.ShowObjective();
  ASSERT_EQ(seen_.size(), 1u);
  // With 68 columns inside, the first line of 47 characters gets 11 blanks on the left and 10 on
  // the right. The blank after the caption belongs to the caption.
  EXPECT_SCREEN(
      BackdropWithRows(
          2, {"   ╓─Objective Information ─────────────────────────────────────────────╖♦.",
              "   ║                                                                    ║",
              "   ║           A systems analyst position in a growing company          ║",
              "   ║           where planning, programming and training skills          ║",
              "   ║                        are put to good use.                        ║♦.",
              "   ║                                                                    ║",
              "   ╙─ Quilx / Vitae Works Viewer────────────────────────────────────────╜"}),
      seen_[0].text);
  ExpectBackdropAndNothingOpen();
}

// The second window opens four rows below and six columns right of the first, at row 6, column 9.
// Its shadow covers columns 7 and 8, which is why the first window's footer breaks off after the
// Q.
TEST_F(SectionScreensTest, EducationCascadesTheSecondSchoolOverTheFirst) {
  machine_.Type({kLetter, kLetter});
  screens_.ShowEducation();
  ASSERT_EQ(seen_.size(), 2u);
  // Also the base for the second picture. The ninth row lies below the window but is listed
  // because the bottom of the shadow blanks the backdrop ornament there.
  const std::string first_school = BackdropWithRows(
      2, {
             "   ╓─Education Information 1──────────────╖♦.       .♦.       .♦.       .♦.",
             "   ║                                      ║",
             "   ║            Anytown College           ║",
             "   ║              Anytown, NY             ║",
             "   ║          Bachelor of Science         ║♦.       .♦.       .♦.       .♦.",
             "   ║             1980 to 1984             ║",
             "   ║                                      ║",
             "   ╙─ Quilx / Vitae Works Viewer──────────╜",
             "                                          .♦.       .♦.       .♦.       .♦.",
         });
  EXPECT_SCREEN(first_school, seen_[0].text);
  // The second window opens over the first, which still shows above it.
  EXPECT_SCREEN(
      ReplaceRows(first_school, 6,
                  {"   ║     ╓─Education Information 2──────────────╖   .♦.       .♦.       .♦.",
                   "   ║     ║                                      ║",
                   "   ║     ║          Anytown High School         ║",
                   "   ╙─ Q  ║              Anytown, NY             ║",
                   "         ║                Diploma               ║   .♦.       .♦.       .♦.",
                   "         ║                 1980                 ║",
                   "         ║                                      ║",
                   "         ╙─ Quilx / Vitae Works Viewer──────────╜",
                   "   .♦.                                              .♦.       .♦.       .♦."}),
      seen_[1].text);
  ExpectBackdropAndNothingOpen();
}

// An extended key is taken whole, so it counts as one key and leaves nothing behind.
TEST_F(SectionScreensTest, ReferencesTakeOneKeyEachAndALineOf38FillsTheInterior) {
  machine_.Type({kF1, kDown});
  screens_.ShowReferences();
  ASSERT_EQ(seen_.size(), 2u);
  // In the second picture the new window's shadow takes columns 5 and 6, so the ornament in row 10
  // loses its last dot.
  const std::string first_reference = BackdropWithRows(
      2, {
             "   ╓─Reference Information 1──────────────╖♦.       .♦.       .♦.       .♦.",
             "   ║                                      ║",
             "   ║             Ref One Name             ║",
             "   ║            1 First Street            ║",
             "   ║              Anytown, NY             ║♦.       .♦.       .♦.       .♦.",
             "   ║                                      ║",
             "   ╙─ Quilx / Vitae Works Viewer──────────╜",
         });
  EXPECT_SCREEN(first_reference, seen_[0].text);
  // The second window opens over the first, which still shows above it.
  EXPECT_SCREEN(
      ReplaceRows(first_reference, 4,
                  {"   ║   ╓─Reference Information 2──────────────╖",
                   "   ║   ║                                      ║",
                   "   ║   ║          Reference Two Name          ║     .♦.       .♦.       .♦.",
                   "   ║   ║22 Second Street, Building 7, Suite 40║",
                   "   ╙─  ║             Othertown, PA            ║",
                   "       ║                                      ║",
                   "   .♦  ╙─ Quilx / Vitae Works Viewer──────────╜     .♦.       .♦.       .♦."}),
      seen_[1].text);
  ExpectBackdropAndNothingOpen();
}

// Each window opens two rows down and two columns right of the one before, from row 2 to row 8.
// All are 13 rows high, so the last ends on 8 + 13 - 1 = 20 and its shadow on row 21.
TEST_F(SectionScreensTest, WorkExperienceNeedsFourKeysAndItsLastWindowEndsOnRow20) {
  machine_.Type({kLetter, kLetter, kLetter, kEscapeKey});
  screens_.ShowWork();
  ASSERT_EQ(seen_.size(), 4u);
  // Screens two and three are not compared by themselves, but the fourth still shows the top edges
  // of those windows, which checks their places and captions.
  const std::string first_employer = BackdropWithRows(
      2, {"   ╓─Work Information 1─────────────────────────────────────────────────╖♦.",
          "   ║                                                                    ║",
          "   ║                         Example Works Inc.                         ║",
          "   ║                            1988 to 1992                            ║",
          "   ║                             Anytown, NY                            ║♦.",
          "   ║                                                                    ║",
          "   ║                           Systems Analyst                          ║",
          "   ║                                                                    ║",
          "   ║                       Designed order systems                       ║♦.",
          "   ║                         Led a team of four                         ║",
          "   ║                          Wrote the manuals                         ║",
          "   ║                          Trained the users                         ║",
          "   ╙─ Quilx / Vitae Works Viewer────────────────────────────────────────╜♦."});
  EXPECT_SCREEN(first_employer, seen_[0].text);
  // Each later window opens over the ones before, which still show above it.
  EXPECT_SCREEN(
      ReplaceRows(
          first_employer, 4,
          {"   ║ ╓─Work Information 2─────────────────────────────────────────────────╖",
           "     ║                                                                    ║",
           "     ║ ╓─Work Information 3─────────────────────────────────────────────────╖",
           "       ║                                                                    ║",
           "       ║ ╓─Work Information 4─────────────────────────────────────────────────╖",
           "         ║                                                                    ║",
           "         ║                   Anytown College Computer Center                  ║",
           "         ║                            1982 to 1984                            ║",
           "         ║                             Anytown, NY                            ║",
           "         ║                                                                    ║",
           "         ║                          Student Operator                          ║",
           "         ║                                                                    ║",
           "         ║                     Ran the nightly batch jobs                     ║",
           "         ║                            Mounted tapes                           ║",
           "   .♦    ║                         Printed the reports                        ║",
           "         ║                       Kept the operations log                      ║",
           "         ╙─ Quilx / Vitae Works Viewer────────────────────────────────────────╜"}),
      seen_[3].text);
  // The shadows make the left edge a staircase. They end one row below their windows, on rows 15,
  // 17, 19 and 21, and below each end the backdrop gains two columns: the leading m's go from 1 to
  // 3, 5 and 7.
  EXPECT_SCREEN(
      ReplaceRows(
          FilledPicture('m'), 2,
          {"mmmccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccmmmmmmm",
           "m  ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccmmmmmmm",
           "m  ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccmmmmm",
           "m    ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccmmmmm",
           "m    ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccmmm",
           "m      ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccmmm",
           "m      ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccm",
           "m        ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccm",
           "m        ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccm",
           "m        ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccm",
           "m        ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccm",
           "m        ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccm",
           "m        ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccm",
           "m        ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccm",
           "mmm      ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccm",
           "mmm      ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccm",
           "mmmmm    ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccm",
           "mmmmm    ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccm",
           "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccm",
           "mmmmmmm                                                                      mmm"}),
      seen_[3].attributes);
  ExpectBackdropAndNothingOpen();
}

TEST_F(SectionScreensTest, KeysTypedAheadRunThroughTheWholeWorkSection) {
  // These go straight into the keyboard buffer, so each wait finds a key ready and the script is
  // never asked for one. Snapshots come from the script, so seen_ stays empty although four
  // windows open and close.
  for (int i = 0; i < 4; ++i) machine_.pc.keyboard.Buffer().Push(kLetter);
  screens_.ShowWork();
  EXPECT_TRUE(seen_.empty());
  ExpectBackdropAndNothingOpen();
}

TEST_F(SectionScreensTest, EachDisplayReadsTheFileAfresh) {
  machine_.Type({kLetter, kLetter});
  screens_.ShowPersonal();
  // Five commas separate six empty fields, which with the name make the seven that kPersonal has.
  // SectionScreens keeps its records between calls, so a field that the second read failed to
  // replace would show its old text.
  machine_.files.Create("resume$.per", "Another Name\r\n,,,,,\r\n");
  screens_.ShowPersonal();
  ASSERT_EQ(seen_.size(), 2u);
  // With city and state empty, the joining comma and space remain. These two characters leave 18
  // columns on each side, so the comma has 18 blanks before it and 19 after.
  EXPECT_SCREEN(
      BackdropWithRows(
          5, {"         ╓─Personal Information─────────────────╖",
              "   .♦.   ║                                      ║   .♦.       .♦.       .♦.",
              "         ║             Another Name             ║",
              "         ║                                      ║",
              "         ║                  ,                   ║",
              "   .♦.   ║                                      ║   .♦.       .♦.       .♦.",
              "         ║                  H.                  ║",
              "         ║                  W.                  ║",
              "         ║                                      ║",
              "   .♦.   ╙─ Quilx / Vitae Works Viewer──────────╜   .♦.       .♦.       .♦."}),
      seen_[1].text);
}

// A failing read ends the program before anything is drawn: the screen is still the backdrop.
TEST_F(SectionScreensTest, ABadSectionFileEndsTheProgramBeforeAnyWindowOpens) {
  // ShowWork starts the cascade only after ReadWork has returned, so one missing file keeps even
  // the employers with intact files off the screen.
  machine_.files.Remove("resume$.wk3");
  // The file now ends after two of the first reference's four fields, so the read runs out of
  // input.
  machine_.files.Create("resume$.ref", "Ref One Name\r\n1 First Street\r\n");
  struct Case {
    void (SectionScreens::*show)();
    int16_t error;
  };
  for (const Case c : {Case{&SectionScreens::ShowWork, pc::kFileNotFound},
                       Case{&SectionScreens::ShowReferences, pc::kInputPastEnd}}) {
    try {
      (screens_.*c.show)();
      // ADD_FAILURE records the failure without leaving the function, so the screen checks and the
      // next case still run.
      ADD_FAILURE() << "no run-time error";
    } catch (const pc::RunTimeError& error) {
      EXPECT_EQ(error.Number(), c.error);
    }
    // The shared final check does not fit here: it wants the attribute 0x5F of a completed
    // section, and a failed read never reaches the closing PaintBackground. Both cases use one
    // fixture, so seen_ covers them together.
    EXPECT_SCREEN(BackdropPicture(), ScreenText(machine_.pc.video));
    EXPECT_EQ(machine_.windows.WindowDepth(), 0);
    EXPECT_TRUE(seen_.empty());
  }
}

}  // namespace
}  // namespace sections
