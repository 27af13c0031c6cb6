#include "publish/reload_files.h"

namespace publish {

std::string ReloadScriptText() {
  // The page's own version comes from its script element, not from a first answer, so a
  // publication between loading the page and the first question still reloads it.
  return R"js(// Reloads the page when career-publish --serve has published the resume again.
'use strict';
(function previewReload() {
  const VERSION_FILE = ')js" +
         std::string(kReloadVersion) + R"js(';
  const INTERVAL_MS = 500;
  const script = document.currentScript;
  const shown = script ? script.dataset.version : null;
  async function ask() {
    try {
      const response = await fetch(VERSION_FILE, { cache: 'no-store' });
      if (response.ok && (await response.text()).trim() !== shown) {
        location.reload();
        return;
      }
    } catch (error) {
      // The preview is not answering (it is stopping, or it stopped): ask again later.
    }
    setTimeout(ask, INTERVAL_MS);
  }
  if (shown) setTimeout(ask, INTERVAL_MS);
})();
)js";
}

std::string ReloadElement(unsigned version) {
  return "<script src=\"" + std::string(kReloadScript) + "\" data-version=\"" +
         std::to_string(version) + "\" defer></script>";
}

std::string ReloadVersionText(unsigned version) {
  return std::to_string(version) + "\n";
}

}  // namespace publish
