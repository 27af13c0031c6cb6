#!/usr/bin/python3
"""Takes the README's screenshots of the published page: the bundled sample published with the
built career-publish, served from 127.0.0.1 under the page's policy, opened in headless
Chromium through WebDriver; on a desktop driven by keys to the four work windows
(docs/images/web-page.png), and on a phone held upright (390 x 844 CSS pixels, twice as many
device pixels, touch) at the main menu (docs/images/web-phone.png).

    scripts/take-web-screenshot.py [BUILD_DIR]      (default: build)

Needs what the browser tests need: scripts/install-dependencies.sh --tests."""
import os
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from site_harness import SiteServer, start_chromium  # noqa: E402


def wait_for_key_wait(browser):
    """Until the program waits for a key with its screen settled."""
    time.sleep(0.3)
    for _ in range(200):
        if browser.execute_script("return window.careerReader && window.careerReader.state()") \
                == "waiting":
            return
        time.sleep(0.05)
    raise RuntimeError("the page never waited for a key")


def phone_screenshot(server, scratch):
    """The page as a phone held upright shows it, at the main menu."""
    browser = start_chromium(None, "/usr/bin/chromedriver", os.path.join(scratch, "phone"),
                             window_size="390,844")
    try:
        browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                {"width": 390, "height": 844, "deviceScaleFactor": 2,
                                 "mobile": True})
        browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                {"enabled": True, "maxTouchPoints": 5})
        browser.get(server.url)
        wait_for_key_wait(browser)
        ActionChains(browser).send_keys(Keys.ENTER).perform()
        wait_for_key_wait(browser)
        browser.save_screenshot(os.path.join(ROOT, "docs", "images", "web-phone.png"))
    finally:
        browser.quit()


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    publisher = os.path.join(build, "career-publish")
    with tempfile.TemporaryDirectory() as scratch:
        site = os.path.join(scratch, "site")
        subprocess.run([publisher, os.path.join(ROOT, "examples", "sample"), "-o", site],
                       check=True)
        server = SiteServer(site)
        browser = start_chromium(None, "/usr/bin/chromedriver", os.path.join(scratch, "profile"),
                                 window_size="900,720")
        try:
            browser.get(server.url)
            wait_for_key_wait(browser)
            # The start-up notice, View Resume Sections, Work Experience, then three windows more
            # (Enter as the key that continues: a space would scroll the page to the text).
            for key in [Keys.ENTER, Keys.ENTER, Keys.DOWN, Keys.DOWN, Keys.DOWN, Keys.ENTER,
                        Keys.ENTER, Keys.ENTER, Keys.ENTER]:
                ActionChains(browser).send_keys(key).perform()
                wait_for_key_wait(browser)
            browser.save_screenshot(os.path.join(ROOT, "docs", "images", "web-page.png"))
            browser.quit()
            browser = None
            phone_screenshot(server, scratch)
        finally:
            if browser:
                browser.quit()
            server.stop()


if __name__ == "__main__":
    main()
