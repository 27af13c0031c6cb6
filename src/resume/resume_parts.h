// The parts of the resume a reader opens, each from its own menu item: the five sections, and
// the whole resume in the browser. Tools name them by one word and say which screen a problem
// would show on by the menu item's words.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace resume {

enum class ResumePart : uint8_t { kPersonal, kObjective, kEducation, kWork, kReferences, kWhole };

struct ResumePartName {
  ResumePart part;
  std::string_view word;       // as a command line names it
  std::string_view menu_item;  // the words of the item that opens it
};

inline constexpr std::array<ResumePartName, 6> kResumePartNames{{
    {ResumePart::kPersonal, "personal", "Personal Data"},
    {ResumePart::kObjective, "objective", "Job Obj./Summary"},
    {ResumePart::kEducation, "education", "Education"},
    {ResumePart::kWork, "work", "Work Experience"},
    {ResumePart::kReferences, "references", "References"},
    {ResumePart::kWhole, "browse", "Browse Resume"},
}};

constexpr const ResumePartName& NameOf(ResumePart part) {
  return kResumePartNames[static_cast<size_t>(part)];
}

constexpr std::optional<ResumePart> ResumePartNamed(std::string_view word) {
  for (const ResumePartName& name : kResumePartNames) {
    if (name.word == word) return name.part;
  }
  return std::nullopt;
}

}  // namespace resume
