/*
 * Trusts the codeset that nl_langinfo reports once setlocale has succeeded, and judges by the
 * locale name in the environment when it has failed.
 */
#include "host/message_charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

namespace host {
namespace {

// Hyphens are dropped and ASCII capitals lowered before comparing, so "UTF-8" matches whole and
// "en_US.UTF-8" matches by its ".utf8".
bool NamesUtf8(std::string_view name) {
  std::string lower;
  for (const char c : name) {
    if (c != '-') lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  return lower == "utf8" || lower.find(".utf8") != std::string::npos;
}

std::string_view EnvironmentCtypeName() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

pc::MessageCharset LocaleMessageCharset() {
  const bool taken = std::setlocale(LC_CTYPE, "") != nullptr;
  const bool utf8 = taken ? NamesUtf8(nl_langinfo(CODESET)) : NamesUtf8(EnvironmentCtypeName());
  return utf8 ? pc::MessageCharset::kUtf8 : pc::MessageCharset::kAscii;
}

}  // namespace host
