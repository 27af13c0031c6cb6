// The names of the resume's files, each written once. They are matched without regard to case.
#pragma once

#include <array>
#include <string_view>

namespace resume {

inline constexpr std::string_view kConfigFile = "resume$.cfg";
inline constexpr std::string_view kPersonalFile = "resume$.per";
inline constexpr std::string_view kReferencesFile = "resume$.ref";
inline constexpr std::string_view kEducationFile = "resume$.edu";
inline constexpr std::array<std::string_view, 4> kWorkFiles = {"resume$.wk1", "resume$.wk2",
                                                               "resume$.wk3", "resume$.wk4"};
inline constexpr std::string_view kObjectiveFile = "RESUME$.OBJ";
inline constexpr std::string_view kWholeResumeFile = "asc$.dat";

}  // namespace resume
