#!/usr/bin/python3
"""Takes the README's screenshot of the published page: the bundled sample published with the
built career-publish, served from 127.0.0.1 under the page's policy, opened in headless
Chromium through WebDriver, and driven by keys to the four work windows.

    scripts/take-web-screenshot.py [BUILD_DIR]      (default: build; docs/images/web-page.png)

Needs what the browser tests need: scripts/install-dependencies.sh --tests."""
import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'"


class PolicyHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm"}

    def end_headers(self):
        self.send_header("Content-Security-Policy", POLICY)
        super().end_headers()

    def log_message(self, *args):
        pass


def wait_for_key_wait(browser):
    """Until the program waits for a key with its screen settled."""
    time.sleep(0.3)
    for _ in range(200):
        if browser.execute_script("return window.careerReader && window.careerReader.state()") \
                == "waiting":
            return
        time.sleep(0.05)
    raise RuntimeError("the page never waited for a key")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    publisher = os.path.join(build, "career-publish")
    with tempfile.TemporaryDirectory() as scratch:
        site = os.path.join(scratch, "site")
        subprocess.run([publisher, os.path.join(ROOT, "examples", "sample"), "-o", site],
                       check=True)
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(PolicyHandler, directory=site))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        options = webdriver.ChromeOptions()
        for flag in ("--headless", "--disable-gpu", "--no-first-run", "--window-size=900,560",
                     "--force-device-scale-factor=1", f"--user-data-dir={scratch}/profile"):
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            browser.get(f"http://127.0.0.1:{server.server_address[1]}/")
            wait_for_key_wait(browser)
            # The start-up notice, View Resume Sections, Work Experience, then three windows more.
            for key in [" ", Keys.ENTER, Keys.DOWN, Keys.DOWN, Keys.DOWN, Keys.ENTER,
                        " ", " ", " "]:
                ActionChains(browser).send_keys(key).perform()
                wait_for_key_wait(browser)
            browser.save_screenshot(os.path.join(ROOT, "docs", "images", "web-page.png"))
        finally:
            browser.quit()
            server.shutdown()
            server.server_close()


if __name__ == "__main__":
    main()
