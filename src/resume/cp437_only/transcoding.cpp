// The browser build's transcoding: the site's files are written in code page 437 by the
// publisher, so every file is read byte for byte and the build carries no Unicode tables. CMake
// puts this file in place of ../transcoding.cpp in the browser build only.
#include "resume/transcoding.h"

namespace resume {

bool IsUtf8WithHighBytes(std::string_view) {
  return false;
}

Transcoded TranscodeUtf8ToCp437(std::string_view utf8) {
  return Transcoded{std::string(utf8), {}};
}

std::string TranscodeUtf8ToCp437(std::string_view utf8, const SubstitutionSink&) {
  return std::string(utf8);
}

}  // namespace resume
