// The charset messages to the user are written in: UTF-8 where the locale's is, else ASCII.
#pragma once

#include "pc/message_text.h"

namespace host {

// Takes the character type from the environment (setlocale(LC_CTYPE, "")) and gives the
// charset for messages; a locale that is missing but named as UTF-8 counts as UTF-8, as the
// terminal's output counts it.
pc::MessageCharset LocaleMessageCharset();

}  // namespace host
