// Where each section window stands and what its caption says. The screens draw with these, and
// tools that check or write the files take the widths that fit from the same table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace resume {

inline constexpr size_t kReferenceCount = 2;
inline constexpr size_t kSchoolCount = 2;
inline constexpr size_t kWorkCount = 4;

// NOLINTBEGIN(readability-identifier-naming): the design's own names
struct WindowPlace {
  int16_t Top;
  int16_t Left;
  int16_t Height;
  int16_t Width;
  std::string_view Caption;

  // The columns between the two side borders, where a centred line shows whole.
  constexpr int16_t InsideWidth() const { return static_cast<int16_t>(Width - 2); }
};
// NOLINTEND(readability-identifier-naming)

inline constexpr std::array<WindowPlace, 1> kPersonalWindows{
    {{5, 10, 10, 40, "Personal Information"}}};
inline constexpr std::array<WindowPlace, 1> kObjectiveWindows{
    {{2, 4, 7, 70, "Objective Information "}}};
inline constexpr std::array<WindowPlace, kSchoolCount> kEducationWindows{{
    {2, 4, 8, 40, "Education Information 1"},
    {6, 10, 8, 40, "Education Information 2"},
}};
inline constexpr std::array<WindowPlace, kWorkCount> kWorkWindows{{
    {2, 4, 13, 70, "Work Information 1"},
    {4, 6, 13, 70, "Work Information 2"},
    {6, 8, 13, 70, "Work Information 3"},
    {8, 10, 13, 70, "Work Information 4"},
}};
inline constexpr std::array<WindowPlace, kReferenceCount> kReferenceWindows{{
    {2, 4, 7, 40, "Reference Information 1"},
    {4, 8, 7, 40, "Reference Information 2"},
}};

// The browser shows lines 1 to 63 of the whole-resume file on its five pages, each line from
// column 3 of a frame whose inside ends at column 78.
inline constexpr size_t kWholeResumeShownLines = 63;
inline constexpr size_t kWholeResumeLineWidth = 76;
inline constexpr int16_t kWholeResumeTextColumn = 3;
inline constexpr int16_t kWholeResumePageCount = 5;

}  // namespace resume
