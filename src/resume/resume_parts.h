// The parts of the resume a reader opens, each from its own menu item: the five sections, and
// the whole resume in the browser. Tools name them by one word and say which screen a problem
// would show on by the menu item's words.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace resume {

enum class ResumePart : uint8_t { Personal, Objective, Education, Work, References, Whole };

struct ResumePartName {
  ResumePart Part;
  std::string_view Word;      // as a command line names it
  std::string_view MenuItem;  // the words of the item that opens it
};

inline constexpr std::array<ResumePartName, 6> kResumePartNames{{
    {ResumePart::Personal, "personal", "Personal Data"},
    {ResumePart::Objective, "objective", "Job Obj./Summary"},
    {ResumePart::Education, "education", "Education"},
    {ResumePart::Work, "work", "Work Experience"},
    {ResumePart::References, "references", "References"},
    {ResumePart::Whole, "browse", "Browse Resume"},
}};

constexpr const ResumePartName& NameOf(ResumePart part) {
  return kResumePartNames[static_cast<size_t>(part)];
}

constexpr std::optional<ResumePart> ResumePartNamed(std::string_view word) {
  for (const ResumePartName& name : kResumePartNames) {
    if (name.Word == word) return name.Part;
  }
  return std::nullopt;
}

}  // namespace resume
