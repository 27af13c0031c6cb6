// The names of the resume's files, each written once. They are matched without regard to case.
#pragma once

#include <array>
#include <cstddef>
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

inline constexpr size_t kResumeFileCount = 10;
// Every file of the resume, in the order a reader meets them: start-up, the sections as the
// submenu lists them, the whole resume.
inline constexpr std::array<std::string_view, kResumeFileCount> kResumeFiles = {
    kConfigFile,   kPersonalFile, kObjectiveFile, kEducationFile,  kWorkFiles[0],
    kWorkFiles[1], kWorkFiles[2], kWorkFiles[3],  kReferencesFile, kWholeResumeFile};

// What career-import stages a new set in, inside the resume's directory: one left there is an
// import stopped part way.
inline constexpr std::string_view kImportStagingPrefix = ".career-import-";

// True for the name of one of the resume's files, in any letter case.
bool IsResumeFile(std::string_view name);

}  // namespace resume
