// Each section screen reads its records first, so a bad file ends the program before anything
// is drawn; then one window per record, each left standing under the next, one key per window.
#include "sections/section_screens.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "resume/section_layout.h"

namespace sections {
namespace {

using resume::WindowPlace;

template <typename Record>
void WriteLines(window::WindowStack& windows, const Record& record) {
  for (const resume::ShownLine& line : resume::ShownLines(record))
    windows.CenterLine(line.row, line.text);
}

void OpenSectionWindow(window::WindowStack& windows, const WindowPlace& place) {
  // Section windows keep the window colours, not the configured console colours.
  window::OpenInformationWindow(windows, place.Top, place.Left, place.Height, place.Width,
                                place.Caption);
}

// Opens the windows one over the other with a key wait after each, then takes them all down,
// the most recent first, so each close restores exactly what lay under that window.
template <size_t N, typename LineWriter>
void ShowCascade(window::WindowStack& windows, console::Console& console,
                 const std::array<WindowPlace, N>& places, LineWriter write_lines) {
  for (size_t i = 0; i < N; ++i) {
    OpenSectionWindow(windows, places[i]);
    write_lines(i);
    windows.WaitForAnyKey();
  }
  for (size_t i = 0; i < N; ++i) windows.CloseWindow();
  console::PaintBackground(console);
}

}  // namespace

void SectionScreens::ShowPersonal() {
  resume::ReadPersonal(files_, records_.personal);
  ShowCascade(windows_, console_, resume::kPersonalWindows,
              [this](size_t) { WriteLines(windows_, records_.personal); });
}

void SectionScreens::ShowObjective() {
  resume::ReadObjective(files_, records_.objective);
  ShowCascade(windows_, console_, resume::kObjectiveWindows,
              [this](size_t) { WriteLines(windows_, records_.objective); });
}

void SectionScreens::ShowEducation() {
  resume::ReadEducation(files_, records_.schools);
  ShowCascade(windows_, console_, resume::kEducationWindows,
              [this](size_t i) { WriteLines(windows_, records_.schools[i]); });
}

void SectionScreens::ShowWork() {
  resume::ReadWork(files_, records_.work);
  ShowCascade(windows_, console_, resume::kWorkWindows,
              [this](size_t i) { WriteLines(windows_, records_.work[i]); });
}

void SectionScreens::ShowReferences() {
  resume::ReadReferences(files_, records_.references);
  ShowCascade(windows_, console_, resume::kReferenceWindows,
              [this](size_t i) { WriteLines(windows_, records_.references[i]); });
}

}  // namespace sections
