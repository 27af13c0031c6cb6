// The page's names for what the pointer did, as the program's pointer events. They stand in the
// page's queue beside the key names, in the order they came: "pointer ACTION ROW COLUMN", ACTION
// one of press, wheel-up and wheel-down, ROW 1 to 25 and COLUMN 1 to 80. No key name has that
// form: a key the page keeps is one character or one of the program's named keys.
#pragma once

#include <optional>
#include <string_view>

#include "pc/key_source.h"

namespace web {

// The pointer event a queued name stands for; none for a name of any other form, or one whose
// cell lies off the screen.
std::optional<pc::PointerEvent> PointerForName(std::string_view name);

}  // namespace web
