#include "sections/section_screens.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "pc/run_time_error.h"
#include "support/screen_picture.h"
#include "support/test_machine.h"

namespace sections {
namespace {

using testing_support::AttributePicture;
using testing_support::Picture;
using testing_support::ScreenText;

const std::map<uint8_t, char> kColours = {{0x5F, 'm'}, {0x3F, 'c'}, {0x00, ' '}};

// Types one key each time the program waits for one, and first takes a picture of the screen,
// so each window of a cascade can be compared as the user sees it at its key wait.
class SnapshotKeySource final : public pc::KeySource {
 public:
  void Watch(const pc::VideoAdapter& video) { video_ = &video; }
  void Add(uint16_t key) { keys_.push_back(key); }
  const std::vector<std::string>& Screens() const { return screens_; }
  const std::vector<std::string>& Colours() const { return colours_; }

  void PollKeys(pc::KeyboardBuffer&) override {}
  void WaitForKeys(pc::KeyboardBuffer& buffer) override {
    screens_.push_back(ScreenText(*video_));
    colours_.push_back(AttributePicture(*video_, kColours));
    if (keys_.empty()) throw testing_support::KeysExhausted();
    buffer.Push(keys_.front());
    keys_.pop_front();
  }

 private:
  const pc::VideoAdapter* video_ = nullptr;
  std::deque<uint16_t> keys_;
  std::vector<std::string> screens_;
  std::vector<std::string> colours_;
};

constexpr uint16_t kLetter = pc::KeyWord(0x2D, 'x');
constexpr uint16_t kEscapeKey = pc::KeyWord(0x01, 27);
constexpr uint16_t kF1 = pc::KeyWord(59, 0);
constexpr uint16_t kDown = pc::KeyWord(80, 0);

constexpr std::string_view kPersonal =
    "Applicant Name\r\n100 Main Street\r\nAnytown\r\nNY\r\n10001\r\n555-0100\r\n555-0199\r\n";
constexpr std::string_view kObjective =
    "A systems analyst position in a growing company\r\n"
    "\"where planning, programming and training skills\"\r\n"
    "are put to good use.\r\n"
    "\r\n";
constexpr std::string_view kEducation =
    "Anytown College,Anytown,NY,Bachelor of Science,1980 to 1984\r\n"
    "Anytown High School,Anytown,NY,Diploma,1980\r\n";
constexpr std::string_view kReferences =
    "Ref One Name\r\n1 First Street\r\nAnytown\r\nNY\r\n"
    "Reference Two Name\r\n\"22 Second Street, Building 7, Suite 40\"\r\nOthertown\r\nPA\r\n";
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

std::string Backdrop() {
  const std::string_view pattern =
      "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.";
  return Picture({"", pattern, "",      "", "", pattern, "",      "", "", pattern, "",
                  "", "",      pattern, "", "", "",      pattern, "", "", "",      pattern});
}

// The program as the section submenu leaves it: backdrop painted, configured colours set, no
// window open.
class SectionScreensTest : public ::testing::Test {
 protected:
  SectionScreensTest() {
    keys.Watch(pc.video);
    directory.Create("resume$.per", kPersonal);
    directory.Create("resume$.obj", kObjective);
    directory.Create("resume$.edu", kEducation);
    directory.Create("resume$.ref", kReferences);
    for (size_t i = 0; i < kWork.size(); ++i) directory.Create(kWorkFiles[i], kWork[i]);
    shell::PaintBackground(console);
    console.SetColor(14, 1);
  }

  void Type(std::initializer_list<uint16_t> typed) {
    for (const uint16_t key : typed) keys.Add(key);
  }

  // Every key of the script taken, nothing left over, the stack empty and the backdrop back.
  void ExpectBackdropAndNothingOpen() {
    EXPECT_SCREEN(Backdrop(), ScreenText(pc.video));
    EXPECT_EQ(windows.WindowDepth(), 0);
    EXPECT_TRUE(pc.keyboard.Buffer().Empty());
    EXPECT_EQ(console.Attribute(), 0x5F);
  }

  pc::VirtualClock clock;
  testing_support::RecordingDisplay display;
  SnapshotKeySource keys;
  pc::VirtualFileSystem directory;
  testing_support::FakeCommandRunner commands;
  pc::EmulatedPc pc{clock, display, keys, directory, commands};
  shell::Console console{pc};
  window::WindowStack windows{pc.video, console};
  SectionScreens screens{pc.files, windows, console};
};

TEST_F(SectionScreensTest, PersonalDataIsOneWindowWithSixCentredLines) {
  Type({kLetter});
  screens.ShowPersonal();
  ASSERT_EQ(keys.Screens().size(), 1u);
  EXPECT_SCREEN(Picture({
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "         ╓─Personal Information─────────────────╖",
                    "   .♦.   ║                                      ║   .♦.       .♦.       .♦.",
                    "         ║            Applicant Name            ║",
                    "         ║            100 Main Street           ║",
                    "         ║              Anytown, NY             ║",
                    "   .♦.   ║                 10001                ║   .♦.       .♦.       .♦.",
                    "         ║              H. 555-0100             ║",
                    "         ║              W. 555-0199             ║",
                    "         ║                                      ║",
                    "   .♦.   ╙─ Quilx / Vitae Works Viewer──────────╜   .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                }),
                keys.Screens()[0]);
  EXPECT_SCREEN(
      Picture({"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmm  ccccccccccccccccccccccccccccccccccccccccmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmm                                        mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm"}),
      keys.Colours()[0]);
  ExpectBackdropAndNothingOpen();
}

TEST_F(SectionScreensTest, ObjectiveCaptionEndsWithASpaceAndAnEmptyLineWritesNothing) {
  Type({kEscapeKey});
  screens.ShowObjective();
  ASSERT_EQ(keys.Screens().size(), 1u);
  EXPECT_SCREEN(Picture({
                    "",
                    "   ╓─Objective Information ─────────────────────────────────────────────╖♦.",
                    "   ║                                                                    ║",
                    "   ║           A systems analyst position in a growing company          ║",
                    "   ║           where planning, programming and training skills          ║",
                    "   ║                        are put to good use.                        ║♦.",
                    "   ║                                                                    ║",
                    "   ╙─ Quilx / Vitae Works Viewer────────────────────────────────────────╜",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                }),
                keys.Screens()[0]);
  ExpectBackdropAndNothingOpen();
}

TEST_F(SectionScreensTest, EducationCascadesTheSecondSchoolOverTheFirst) {
  Type({kLetter, kLetter});
  screens.ShowEducation();
  ASSERT_EQ(keys.Screens().size(), 2u);
  EXPECT_SCREEN(Picture({
                    "",
                    "   ╓─Education Information 1──────────────╖♦.       .♦.       .♦.       .♦.",
                    "   ║                                      ║",
                    "   ║            Anytown College           ║",
                    "   ║              Anytown, NY             ║",
                    "   ║          Bachelor of Science         ║♦.       .♦.       .♦.       .♦.",
                    "   ║             1980 to 1984             ║",
                    "   ║                                      ║",
                    "   ╙─ Quilx / Vitae Works Viewer──────────╜",
                    "                                          .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                }),
                keys.Screens()[0]);
  EXPECT_SCREEN(Picture({
                    "",
                    "   ╓─Education Information 1──────────────╖♦.       .♦.       .♦.       .♦.",
                    "   ║                                      ║",
                    "   ║            Anytown College           ║",
                    "   ║              Anytown, NY             ║",
                    "   ║     ╓─Education Information 2──────────────╖   .♦.       .♦.       .♦.",
                    "   ║     ║                                      ║",
                    "   ║     ║          Anytown High School         ║",
                    "   ╙─ Q  ║              Anytown, NY             ║",
                    "         ║                Diploma               ║   .♦.       .♦.       .♦.",
                    "         ║                 1980                 ║",
                    "         ║                                      ║",
                    "         ╙─ Quilx / Vitae Works Viewer──────────╜",
                    "   .♦.                                              .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                }),
                keys.Screens()[1]);
  ExpectBackdropAndNothingOpen();
}

// An extended key is taken whole, so it counts as one key and leaves nothing behind.
TEST_F(SectionScreensTest, ReferencesTakeOneKeyEachAndALineOf38FillsTheInterior) {
  Type({kF1, kDown});
  screens.ShowReferences();
  ASSERT_EQ(keys.Screens().size(), 2u);
  EXPECT_SCREEN(Picture({
                    "",
                    "   ╓─Reference Information 1──────────────╖♦.       .♦.       .♦.       .♦.",
                    "   ║                                      ║",
                    "   ║             Ref One Name             ║",
                    "   ║            1 First Street            ║",
                    "   ║              Anytown, NY             ║♦.       .♦.       .♦.       .♦.",
                    "   ║                                      ║",
                    "   ╙─ Quilx / Vitae Works Viewer──────────╜",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                }),
                keys.Screens()[0]);
  EXPECT_SCREEN(Picture({
                    "",
                    "   ╓─Reference Information 1──────────────╖♦.       .♦.       .♦.       .♦.",
                    "   ║                                      ║",
                    "   ║   ╓─Reference Information 2──────────────╖",
                    "   ║   ║                                      ║",
                    "   ║   ║          Reference Two Name          ║     .♦.       .♦.       .♦.",
                    "   ║   ║22 Second Street, Building 7, Suite 40║",
                    "   ╙─  ║             Othertown, PA            ║",
                    "       ║                                      ║",
                    "   .♦  ╙─ Quilx / Vitae Works Viewer──────────╜     .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                }),
                keys.Screens()[1]);
  ExpectBackdropAndNothingOpen();
}

TEST_F(SectionScreensTest, WorkExperienceNeedsFourKeysAndItsLastWindowEndsOnRow20) {
  Type({kLetter, kLetter, kLetter, kEscapeKey});
  screens.ShowWork();
  ASSERT_EQ(keys.Screens().size(), 4u);
  EXPECT_SCREEN(Picture({
                    "",
                    "   ╓─Work Information 1─────────────────────────────────────────────────╖♦.",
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
                    "   ╙─ Quilx / Vitae Works Viewer────────────────────────────────────────╜♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                }),
                keys.Screens()[0]);
  EXPECT_SCREEN(
      Picture({
          "",
          "   ╓─Work Information 1─────────────────────────────────────────────────╖♦.",
          "   ║                                                                    ║",
          "   ║ ╓─Work Information 2─────────────────────────────────────────────────╖",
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
          "         ╙─ Quilx / Vitae Works Viewer────────────────────────────────────────╜",
          "",
          "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
      }),
      keys.Screens()[3]);
  EXPECT_SCREEN(
      Picture({"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccmmmmmmm",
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
               "mmmmmmm                                                                      mmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
               "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm"}),
      keys.Colours()[3]);
  ExpectBackdropAndNothingOpen();
}

TEST_F(SectionScreensTest, KeysTypedAheadRunThroughTheWholeWorkSection) {
  for (int i = 0; i < 4; ++i) pc.keyboard.Buffer().Push(kLetter);
  screens.ShowWork();
  EXPECT_TRUE(keys.Screens().empty());
  ExpectBackdropAndNothingOpen();
}

TEST_F(SectionScreensTest, EachDisplayReadsTheFileAfresh) {
  Type({kLetter, kLetter});
  screens.ShowPersonal();
  directory.Create("resume$.per", "Another Name\r\n,,,,,\r\n");
  screens.ShowPersonal();
  ASSERT_EQ(keys.Screens().size(), 2u);
  EXPECT_SCREEN(Picture({
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "         ╓─Personal Information─────────────────╖",
                    "   .♦.   ║                                      ║   .♦.       .♦.       .♦.",
                    "         ║             Another Name             ║",
                    "         ║                                      ║",
                    "         ║                  ,                   ║",
                    "   .♦.   ║                                      ║   .♦.       .♦.       .♦.",
                    "         ║                  H.                  ║",
                    "         ║                  W.                  ║",
                    "         ║                                      ║",
                    "   .♦.   ╙─ Quilx / Vitae Works Viewer──────────╜   .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                    "",
                    "",
                    "",
                    "   .♦.       .♦.       .♦.       .♦.      .♦.       .♦.       .♦.       .♦.",
                }),
                keys.Screens()[1]);
}

// A failing read ends the program before anything is drawn: the screen is still the backdrop.
TEST_F(SectionScreensTest, ABadSectionFileEndsTheProgramBeforeAnyWindowOpens) {
  directory.Remove("resume$.wk3");
  directory.Create("resume$.ref", "Ref One Name\r\n1 First Street\r\n");
  struct Case {
    void (SectionScreens::*show)();
    int16_t error;
  };
  for (const Case c : {Case{&SectionScreens::ShowWork, pc::kFileNotFound},
                       Case{&SectionScreens::ShowReferences, pc::kInputPastEnd}}) {
    try {
      (screens.*c.show)();
      ADD_FAILURE() << "no run-time error";
    } catch (const pc::RunTimeError& error) {
      EXPECT_EQ(error.Number(), c.error);
    }
    EXPECT_SCREEN(Backdrop(), ScreenText(pc.video));
    EXPECT_EQ(windows.WindowDepth(), 0);
    EXPECT_TRUE(keys.Screens().empty());
  }
}

}  // namespace
}  // namespace sections
