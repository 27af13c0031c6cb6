// A run-time error ends the whole program with the fatal error report. Nothing catches it but
// main, exactly as no error is trapped anywhere in the program.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace pc {

inline constexpr int16_t kIllegalFunctionCall = 5;
inline constexpr int16_t kOutOfMemory = 7;
inline constexpr int16_t kSubscriptOutOfRange = 9;
inline constexpr int16_t kFileNotFound = 53;
inline constexpr int16_t kTooManyFiles = 67;
inline constexpr int16_t kInputPastEnd = 62;
inline constexpr int16_t kPermissionDenied = 70;
inline constexpr int16_t kPathFileAccessError = 75;

std::string_view ErrorDescription(int16_t number);

class RunTimeError : public std::exception {
 public:
  explicit RunTimeError(int16_t number, std::string_view file = {}, int64_t line = 0);

  int16_t Number() const { return number_; }
  const std::string& File() const { return file_; }
  int64_t Line() const { return line_; }
  // The report line, e.g. "Error 62: input past end of file in resume$.wk3, line 4".
  const char* what() const noexcept override { return report_.c_str(); }

 private:
  int16_t number_;
  std::string file_;
  int64_t line_;
  std::string report_;
};

}  // namespace pc
