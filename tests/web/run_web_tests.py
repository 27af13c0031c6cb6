#!/usr/bin/python3
"""The browser program end to end: a site made from each sample is served by a real HTTP
server on 127.0.0.1 under the page's content security policy, opened in headless Chromium
and driven by keys; every screen the page shows is compared, cell for cell and attribute for
attribute, with the program's own run of the same keys (reference_screens).

    run_web_tests.py --web-dir DIR --reference EXE --code-points FILE --publisher EXE
                     --chromium EXE --chromedriver EXE --examples DIR [TEST]...

TEST names a test class or method as unittest takes it (Screens, Keys.test_burst, ...).
"""
import argparse
import functools
import html
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'"
COLUMNS, ROWS = 80, 25
GLYPH_WIDTH, GLYPH_HEIGHT = 9, 16
PAGE_DEADLINE = 20.0
# The PC's sixteen colours, as the page draws them.
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
# The page's key names as WebDriver types them.
WEBDRIVER_KEYS = {
    "ArrowUp": Keys.ARROW_UP, "ArrowDown": Keys.ARROW_DOWN, "ArrowLeft": Keys.ARROW_LEFT,
    "ArrowRight": Keys.ARROW_RIGHT, "PageUp": Keys.PAGE_UP, "PageDown": Keys.PAGE_DOWN,
    "Home": Keys.HOME, "End": Keys.END, "Enter": Keys.ENTER, "Escape": Keys.ESCAPE,
    **{f"F{n}": getattr(Keys, f"F{n}") for n in range(1, 11)},
}

ARGS = None


# ----------------------------------------------------------------------------------------
# Screens


class Screen:
    """One picture of the PC's screen: 4000 bytes as video memory holds them and the cursor."""

    def __init__(self, cells, cursor):
        self.cells = bytes(cells)
        self.cursor = tuple(cursor)  # (row, column, visible), from 1

    def __eq__(self, other):
        return self.cells == other.cells and self.cursor == other.cursor

    def text(self):
        points = code_points()
        return "\n".join(
            "".join(chr(points[self.cells[(row * COLUMNS + column) * 2]]) for column in range(COLUMNS))
            for row in range(ROWS))

    def row(self, number):
        return self.text().split("\n")[number - 1]

    def describe(self):
        attributes = "\n".join(
            "".join(f"{self.cells[(row * COLUMNS + column) * 2 + 1]:02x}" for column in range(COLUMNS))
            for row in range(ROWS))
        return f"cursor {self.cursor}\n{self.text()}\nattributes:\n{attributes}"


@functools.lru_cache(maxsize=None)
def code_points():
    with open(ARGS.code_points, encoding="ascii") as listing:
        return [int(line, 16) for line in listing if line.strip()]


class Reference:
    """The program's own run of the same keys: each wait's screen and how it ended."""

    def __init__(self, directory, keys):
        result = subprocess.run([ARGS.reference, directory, *keys], capture_output=True,
                                text=True, check=True, timeout=60)
        self.screens = []
        self.ending = None
        for line in result.stdout.splitlines():
            word, _, rest = line.partition(" ")
            if word == "screen":
                cells, row, column, visible = rest.split(" ")
                self.screens.append(Screen(bytes.fromhex(cells),
                                           (int(row), int(column), visible == "1")))
            else:
                self.ending = line


# ----------------------------------------------------------------------------------------
# The site and its server


def fill_template(template, title, resume_text, script, wasm):
    escaped = html.escape(resume_text, quote=False)
    return (template.replace("{{TITLE}}", html.escape(title, quote=False))
            .replace("{{RESUME_TEXT}}", escaped).replace("{{SCRIPT}}", script)
            .replace("{{WASM}}", wasm))


def assemble_site(sample, site):
    """The site as the publisher writes it, for a sample already in code page 437 with DOS line
    ends: the browser files, the page filled in, the manifest and the files."""
    os.makedirs(site, exist_ok=True)
    for name in ("career-reader.js", "career-reader.wasm", "career-reader.css", "vga-9x16.png",
                 "font-LICENSE.txt"):
        shutil.copy(os.path.join(ARGS.web_dir, name), site)
    names = sorted(os.listdir(sample))
    for name in names:
        shutil.copy(os.path.join(sample, name), site)
    whole = next((name for name in names if name.lower() == "asc$.dat"), None)
    text = ""
    if whole:
        with open(os.path.join(sample, whole), "rb") as data:
            text = data.read().decode("cp437").replace("\r\n", "\n")
    with open(os.path.join(ARGS.web_dir, "index.html"), encoding="utf-8") as template:
        page = fill_template(template.read(), "Resume", text, "career-reader.js",
                             "career-reader.wasm")
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as out:
        out.write(page)
    with open(os.path.join(site, "resume.json"), "w", encoding="utf-8") as out:
        json.dump({"files": names}, out)


def publisher():
    return ARGS.publisher if ARGS.publisher and os.access(ARGS.publisher, os.X_OK) else None


def make_site(sample, site):
    """The site of a sample: by career-publish where it is built, else assembled here (only for
    a sample already in code page 437)."""
    if publisher():
        subprocess.run([publisher(), sample, "-o", site], check=True, capture_output=True,
                       timeout=60)
    else:
        assemble_site(sample, site)


class PolicyHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the site under the page's policy; every answer revalidated."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".json": "application/json", ".css": "text/css"}

    def end_headers(self):
        self.send_header("Content-Security-Policy", POLICY)
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


class SiteServer:
    def __init__(self, site):
        handler = functools.partial(PolicyHandler, directory=site)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


# ----------------------------------------------------------------------------------------
# The browser


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = ARGS.chromium
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
                 "--window-size=1000,800", "--force-device-scale-factor=1"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(executable_path=ARGS.chromedriver), options=options)


class PageTest(unittest.TestCase):
    """A browser and a served site for the class; a fresh page for each test."""

    sample = "sample"

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="career-web-")
        cls.sample_dir = os.path.join(ARGS.examples, cls.sample)
        cls.site = os.path.join(cls.scratch, "site")
        cls.make_site()
        cls.server = SiteServer(cls.site)
        cls.browser = start_browser(os.path.join(cls.scratch, "profile"))

    @classmethod
    def make_site(cls):
        make_site(cls.sample_dir, cls.site)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def open_page(self):
        self.browser.get(self.server.url)
        self.addCleanup(self.check_console)

    def check_console(self):
        """No error in the page's console: no policy violation, no failing script."""
        errors = [entry["message"] for entry in self.browser.get_log("browser")
                  if entry["level"] == "SEVERE" and "favicon.ico" not in entry["message"]]
        self.assertEqual(errors, [])

    def hook(self, call):
        return self.browser.execute_script(f"return window.careerReader && window.careerReader.{call};")

    def state(self):
        return self.hook("state()")

    def wait_for_pause(self):
        """Until the program waits for a key or has ended; the state it stopped in."""
        deadline = time.monotonic() + PAGE_DEADLINE
        while time.monotonic() < deadline:
            state = self.state()
            if state in ("waiting", "ended"):
                return state
            time.sleep(0.02)
        self.fail(f"the page never waited for a key (state {self.state()!r})")

    def screen(self):
        cells = self.hook("cells()")
        cursor = self.hook("cursor()")
        return Screen(cells, (cursor["row"], cursor["column"], cursor["visible"]))

    def press(self, *names):
        """Types the keys as one burst, as a reader would, through the browser's own events."""
        ActionChains(self.browser).send_keys(*(WEBDRIVER_KEYS.get(name, name) for name in names)).perform()

    def assertScreen(self, expected, message=""):
        actual = self.screen()
        if actual != expected:
            self.fail(f"{message}\npage shows:\n{actual.describe()}\n\nprogram shows:\n"
                      f"{expected.describe()}")

    def walk(self, keys, directory=None):
        """Opens the page and types `keys` one at a time, each at a wait, comparing every
        screen with the program's own run; returns the reference."""
        reference = Reference(directory or self.sample_dir, keys)
        self.open_page()
        self.assertEqual(self.wait_for_pause(), "waiting", "at the first wait")
        self.assertScreen(reference.screens[0], "the first screen")
        for step, key in enumerate(keys, start=1):
            self.press(key)
            state = self.wait_for_pause()
            self.assertScreen(reference.screens[step], f"after key {step} ({key})")
            if state == "ended":
                self.assertEqual(step, len(keys), "the page ended before its keys did")
        return reference


# ----------------------------------------------------------------------------------------
# Tests

# From the main menu on its first item.
MAIN_MENU = ["Enter"]
HELP = ["ArrowDown", "ArrowDown", "ArrowDown", "Enter"]


class Screens(PageTest):
    def test_startup_notice_is_the_first_screen(self):
        self.walk([])
        self.assertIn("Hit any key to continue...", self.screen().row(20))


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for option in ("--web-dir", "--reference", "--code-points", "--publisher", "--chromium",
                   "--chromedriver", "--examples"):
        parser.add_argument(option, required=option != "--publisher")
    ARGS, tests = parser.parse_known_args()
    argv = [sys.argv[0], *tests]
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
