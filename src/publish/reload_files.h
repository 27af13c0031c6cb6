// What a served preview's site holds beyond a published one: a small script of its own that
// reloads the page when the preview is published again, and the version file it watches. A
// published site never carries either; its page's {{RELOAD}} is left empty.
#pragma once

#include <string>
#include <string_view>

namespace publish {

inline constexpr std::string_view kReloadScript = "reload.js";
inline constexpr std::string_view kReloadVersion = "reload-version.txt";

// The script's own text: it asks for the version file twice a second and reloads the page once
// that no longer says the version the page was published as.
std::string ReloadScriptText();

// The element that loads the script into the page published as `version`, for {{RELOAD}}.
std::string ReloadElement(unsigned version);

// The version file's text.
std::string ReloadVersionText(unsigned version);

}  // namespace publish
