// Start-up as a person sees it in a real terminal: the backdrop after the pause, the errors of
// the colour settings file, and the terminal handed back as it was on every way out.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "e2e/career_fixtures.h"
#include "e2e/pty_session.h"
#include "support/expected_screens.h"
#include "support/screen_picture.h"

namespace e2e {
namespace {

using testing_support::BackdropPicture;
using testing_support::FilledPicture;
using testing_support::ScrolledBackdropPicture;

constexpr uint8_t kReportAttribute = 0x07;  // light grey on black
const std::map<uint8_t, char> kLegend{{kBackdropAttribute, 'm'}, {kReportAttribute, 'g'}};

// The start-up notice opens over the backdrop at once; its window and shadow stay inside
// these rows and columns, so the backdrop is checked everywhere else.
constexpr int kNoticeTop = 2, kNoticeLeft = 1, kNoticeBottom = 22, kNoticeRight = 68;

std::string OutsideNotice(std::string_view picture) {
  return CoverRegion(picture, kNoticeTop, kNoticeLeft, kNoticeBottom, kNoticeRight);
}

bool ShowsBackdropOutsideNotice(const Screen& screen) {
  return OutsideNotice(screen.Text()) == OutsideNotice(BackdropPicture()) &&
         OutsideNotice(screen.AttributePicture(kLegend)) == OutsideNotice(FilledPicture('m'));
}

constexpr std::string_view kSettingsFile = "resume$.cfg";

TEST(StartUp, ShowsTheMagentaBackdropWithItsDiamondPattern) {
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  PtySession session(CareerReaderIn(directory.Path()));

  ASSERT_TRUE(session.WaitForScreen("the backdrop", ShowsBackdropOutsideNotice));
  const Screen screen = session.CurrentScreen();
  EXPECT_SCREEN(OutsideNotice(BackdropPicture()), OutsideNotice(screen.Text()));
  EXPECT_SCREEN(OutsideNotice(FilledPicture('m')), OutsideNotice(screen.AttributePicture(kLegend)));
  EXPECT_EQ(screen.RowText(22, 73, 3), ".♦.");
  EXPECT_EQ(screen.At(22, 74).PcForeground(), 15);
  EXPECT_EQ(screen.At(22, 74).PcBackground(), 5);
}

struct EarlyFailure {
  const char* name;
  bool has_settings_file;
  std::string_view settings;
  int status;
  std::string_view report_start;
};

void PrintTo(const EarlyFailure& failure, std::ostream* out) {
  *out << failure.name;
}

class StartUpFailureBeforeFirstDraw : public ::testing::TestWithParam<EarlyFailure> {};

TEST_P(StartUpFailureBeforeFirstDraw, ExitsWithTheErrorOnStderrAndNeverTouchesTheTerminal) {
  const EarlyFailure& failure = GetParam();
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  if (failure.has_settings_file)
    WriteFile(directory.Path(), kSettingsFile, failure.settings);
  else
    std::filesystem::remove(directory.Path() / kSettingsFile);
  PtySession session(CareerReaderIn(directory.Path()));

  ASSERT_TRUE(session.WaitForExit());
  ASSERT_TRUE(session.Exit()->exited) << session.Exit()->Describe();
  EXPECT_EQ(session.Exit()->code, failure.status);
  const std::string report = session.Stderr();
  EXPECT_EQ(report.rfind(failure.report_start, 0), 0u) << report;
  // The report line, then the one line that points to the checker.
  const size_t first_line_end = report.find('\n');
  EXPECT_EQ(report.substr(first_line_end + 1),
            "career-reader: to see every problem in the resume's files, with its line and what "
            "to do, run: career-reader --check\n")
      << report;
  EXPECT_EQ(session.RawOutput(), "") << "nothing reaches the terminal";
  EXPECT_FALSE(session.EverEnteredAlternateScreen());
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

INSTANTIATE_TEST_SUITE_P(SettingsFile, StartUpFailureBeforeFirstDraw,
                         ::testing::Values(EarlyFailure{"Missing", false, "", 53, "Error 53"},
                                           EarlyFailure{"LastLineWithoutLineEnd", true,
                                                        "1\r\n1\r\n14\r\n1", 62, "Error 62"}),
                         [](const ::testing::TestParamInfo<EarlyFailure>& test) {
                           return test.param.name;
                         });

TEST(StartUp, ForegroundOutOfRangeEndsWithErrorFiveOverTheBackdrop) {
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  WriteFile(directory.Path(), kSettingsFile, "1\r\n1\r\n32\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
  PtySession session(CareerReaderIn(directory.Path()));

  ASSERT_TRUE(session.WaitForExit());
  ASSERT_TRUE(session.Exit()->exited) << session.Exit()->Describe();
  EXPECT_EQ(session.Exit()->code, 5);
  // The report names the file and the line of the colour.
  constexpr std::string_view kReport = "Error 5: illegal function call in resume$.cfg, line 3";
  EXPECT_EQ(session.Stderr().rfind(kReport, 0), 0u) << session.Stderr();
  // The report line is written at the backdrop's cursor, row 24, and its line break scrolls
  // rows 1 to 24 up by one; the terminal keeps the program's last frame.
  const Screen screen = session.CurrentScreen();
  EXPECT_SCREEN(ScrolledBackdropPicture(kReport), screen.Text());
  const std::string backdrop(80, 'm');
  const std::string report =
      std::string(kReport.size(), 'g') + std::string(80 - kReport.size(), 'm');
  const std::string blank_report_row(80, 'g');
  std::string colours;
  for (int row = 1; row <= 22; ++row) colours += backdrop + "\n";
  colours += report + "\n" + blank_report_row + "\n" + backdrop + "\n";
  EXPECT_SCREEN(colours, screen.AttributePicture(kLegend));
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

TEST(StartUp, SigtermRestoresTheTerminal) {
  TemporaryDirectory directory;
  CopySampleResume(directory.Path());
  PtySession session(CareerReaderIn(directory.Path()));
  ASSERT_TRUE(session.WaitForScreen("the backdrop", ShowsBackdropOutsideNotice));
  // The program really has taken the terminal, so the restoring below means something.
  const TerminalModes running = session.ModesNow();
  EXPECT_FALSE(SameModes(session.ModesBefore(), running));
  EXPECT_EQ(running.tty.c_lflag & (ECHO | ICANON), 0u);
  EXPECT_TRUE(running.alternate_screen);

  session.SendSignal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit());
  const ExitStatus status = *session.Exit();
  EXPECT_TRUE((!status.exited && status.signal == SIGTERM) ||
              (status.exited && status.code == 128 + SIGTERM))
      << status.Describe();
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

}  // namespace
}  // namespace e2e
