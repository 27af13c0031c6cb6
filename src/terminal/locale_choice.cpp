#include "terminal/locale_choice.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>

namespace terminal {
namespace {

// The locale that setlocale(LC_ALL, "") takes the character type from.
std::string_view EnvironmentCtypeName() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

bool CodesetIsUtf8() {
  const std::string_view codeset = nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

bool WantsUtf8(bool locale_found, bool codeset_is_utf8, std::string_view environment_name) {
  if (locale_found) return codeset_is_utf8;
  std::string name(environment_name);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

bool ChooseUtf8Locale() {
  const bool found = std::setlocale(LC_ALL, "") != nullptr;
  const bool utf8 = WantsUtf8(found, found && CodesetIsUtf8(), EnvironmentCtypeName());
  // So that glyph widths can still be asked where the named locale is missing.
  if (utf8 && !CodesetIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  return utf8;
}

}  // namespace terminal
