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

// Rows count from the window's top border; row 1 and the rows not written stay blank.
void WriteLines(window::WindowStack& windows, const resume::PersonalRecord& r) {
  windows.CenterLine(2, r.NameLine);
  windows.CenterLine(3, r.StreetLine);
  windows.CenterLine(4, r.CityLine);
  windows.CenterLine(5, r.PostalCodeLine);
  windows.CenterLine(6, r.HomeTelephoneLine);
  windows.CenterLine(7, r.WorkTelephoneLine);
}

void WriteLines(window::WindowStack& windows, const resume::ObjectiveRecord& r) {
  for (int16_t i = 0; i < static_cast<int16_t>(r.Lines.size()); ++i) {
    windows.CenterLine(static_cast<int16_t>(2 + i), r.Lines[static_cast<size_t>(i)]);
  }
}

void WriteLines(window::WindowStack& windows, const resume::EducationRecord& r) {
  windows.CenterLine(2, r.FirstLine);
  windows.CenterLine(3, r.CityLine);
  windows.CenterLine(4, r.FirstDetailLine);
  windows.CenterLine(5, r.SecondDetailLine);
}

void WriteLines(window::WindowStack& windows, const resume::WorkRecord& r) {
  windows.CenterLine(2, r.EmployerLine);
  windows.CenterLine(3, r.PeriodLine);
  windows.CenterLine(4, r.CityLine);
  windows.CenterLine(6, r.PositionLine);
  for (int16_t i = 0; i < static_cast<int16_t>(r.DescriptionLines.size()); ++i) {
    windows.CenterLine(static_cast<int16_t>(8 + i), r.DescriptionLines[static_cast<size_t>(i)]);
  }
}

void WriteLines(window::WindowStack& windows, const resume::ReferenceRecord& r) {
  windows.CenterLine(2, r.NameLine);
  windows.CenterLine(3, r.AddressLine);
  windows.CenterLine(4, r.CityLine);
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
    console.WaitForAnyKey();
  }
  for (size_t i = 0; i < N; ++i) windows.CloseWindow();
  console::PaintBackground(console);
}

}  // namespace

void SectionScreens::ShowPersonal() {
  resume::ReadPersonal(files_, records_.Personal);
  ShowCascade(windows_, console_, resume::kPersonalWindows,
              [this](size_t) { WriteLines(windows_, records_.Personal); });
}

void SectionScreens::ShowObjective() {
  resume::ReadObjective(files_, records_.Objective);
  ShowCascade(windows_, console_, resume::kObjectiveWindows,
              [this](size_t) { WriteLines(windows_, records_.Objective); });
}

void SectionScreens::ShowEducation() {
  resume::ReadEducation(files_, records_.Schools);
  ShowCascade(windows_, console_, resume::kEducationWindows,
              [this](size_t i) { WriteLines(windows_, records_.Schools[i]); });
}

void SectionScreens::ShowWork() {
  resume::ReadWork(files_, records_.Work);
  ShowCascade(windows_, console_, resume::kWorkWindows,
              [this](size_t i) { WriteLines(windows_, records_.Work[i]); });
}

void SectionScreens::ShowReferences() {
  resume::ReadReferences(files_, records_.References);
  ShowCascade(windows_, console_, resume::kReferenceWindows,
              [this](size_t i) { WriteLines(windows_, records_.References[i]); });
}

}  // namespace sections
