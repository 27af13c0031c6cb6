/*
 * Builds the whole report in the constructor, so what() only hands out a stored string and can
 * keep its noexcept promise.
 */
#include "pc/run_time_error.h"

namespace pc {

std::string_view ErrorDescription(int16_t number) {
  switch (number) {
    case kIllegalFunctionCall:
      return "illegal function call";
    case kOutOfMemory:
      return "out of memory";
    case kSubscriptOutOfRange:
      return "subscript out of range";
    case kFileNotFound:
      return "file not found";
    case kInputPastEnd:
      return "input past end of file";
    case kTooManyFiles:
      return "too many files";
    case kPermissionDenied:
      return "permission denied";
    case kPathFileAccessError:
      return "path/file access error";
    default:
      return "unprintable error";
  }
}

RunTimeError::RunTimeError(int16_t number, std::string_view file, int64_t line)
    : number_(number), file_(file), line_(line) {
  report_ = "Error " + std::to_string(number) + ": " + std::string(ErrorDescription(number));
  // A line is reported only along with a file and only when above 0; without a file it is still
  // kept for Line() but left out of the report.
  if (!file_.empty()) {
    report_ += " in " + file_;
    if (line_ > 0) report_ += ", line " + std::to_string(line_);
  }
}

}  // namespace pc
