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
import io
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys as WebKeys

from site_harness import POLICY, PolicyHandler, SiteServer, assemble_site, start_chromium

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
    "ArrowUp": WebKeys.ARROW_UP, "ArrowDown": WebKeys.ARROW_DOWN, "ArrowLeft": WebKeys.ARROW_LEFT,
    "ArrowRight": WebKeys.ARROW_RIGHT, "PageUp": WebKeys.PAGE_UP, "PageDown": WebKeys.PAGE_DOWN,
    "Home": WebKeys.HOME, "End": WebKeys.END, "Enter": WebKeys.ENTER, "Escape": WebKeys.ESCAPE,
    **{f"F{n}": getattr(WebKeys, f"F{n}") for n in range(1, 11)},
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


def publisher():
    return ARGS.publisher if ARGS.publisher and os.access(ARGS.publisher, os.X_OK) else None


def make_site(sample, site):
    """The site of a sample: by career-publish where it is built, else assembled here (only for
    a sample already in code page 437)."""
    if publisher():
        subprocess.run([publisher(), sample, "-o", site], check=True, capture_output=True,
                       timeout=60)
    else:
        assemble_site(ARGS.web_dir, sample, site)


# ----------------------------------------------------------------------------------------
# The browser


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
        cls.browser = start_chromium(ARGS.chromium, ARGS.chromedriver,
                                     os.path.join(cls.scratch, "profile"))

    @classmethod
    def make_site(cls):
        make_site(cls.sample_dir, cls.site)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def open_page(self, url=None):
        self.browser.get_log("browser")  # what earlier pages logged is theirs
        self.browser.get(url or self.server.url)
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

    def told(self):
        """The key hint under the screen and the live region's lines."""
        return self.browser.execute_script(
            "return [document.getElementById('key-hint').textContent,"
            " Array.from(document.querySelectorAll('#narration p')).map((p) => p.textContent)];")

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

    def walk(self, keys, directory=None, page_names=None):
        """Opens the page and types `keys` one at a time, each at a wait, comparing every
        screen with the program's own run; returns the reference. `page_names` names the keys
        the reference takes by another name (a keypad digit is the digit)."""
        names = [(page_names or {}).get(key, key) for key in keys]
        reference = Reference(directory or self.sample_dir, names)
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

# The whole program from the start-up notice to "Exit Program", one key at each wait: every
# section's windows, the secure window, every browser page, print, help, about and the end.
TOUR = [
    "Enter",                                         # 1 the notice: the main menu
    "Enter",                                         # 2 View Resume Sections: the submenu
    "Enter", "Enter",                                # 3 Personal Data
    "ArrowDown", "Enter", "Enter",                   # 6 Job Obj./Summary
    "ArrowDown", "Enter", "Enter", "Enter",          # 9 Education, two windows
    "ArrowDown", "Enter", "Enter", "Enter", "Enter", "Enter",  # 13 Work Experience, four
    "ArrowDown", "Enter", "Enter", "Enter",          # 19 References, two
    "ArrowDown", "Enter",                            # 23 Return to Main Menu
    "Enter", "Enter",                                # 24 Exit to DOS Shell: the secure window
    "ArrowUp", "ArrowUp", "ArrowUp", "ArrowUp",      # to Browse Resume
    "Enter", "PageDown", "PageDown", "PageDown", "PageDown", "F10",  # 30 the five pages
    "ArrowDown", "Enter",                            # 37 Print Resume
    "ArrowDown", "Enter", "Enter",                   # 39 HELP
    "ArrowDown", "Enter", "Enter",                   # 42 About this Program
    "ArrowDown", "ArrowDown", "Enter",               # 46 Exit Program
]
# The step of the tour at which each of --show's screens stands.
TOUR_SHOWN = {"personal": [3], "objective": [6], "education": [9, 10],
              "work": [13, 14, 15, 16], "references": [19, 20], "browse": [30, 31, 32, 33, 34]}


def shown_screens(directory, part):
    """The texts `career-reader --show PART` prints for the directory, one for each screen."""
    output = subprocess.run([ARGS.viewer, "--show", part, directory], capture_output=True,
                            text=True, timeout=60).stdout.split("\n")
    screens = []
    for at, line in enumerate(output):
        if line.endswith(":") and (" window " in line or " page " in line):
            screens.append("\n".join(output[at + 1:at + 1 + ROWS]))
    return screens


class Screens(PageTest):
    def test_tour_shows_every_screen_as_the_program_does(self):
        reference = Reference(self.sample_dir, TOUR)
        self.open_page()
        # The page's own print is replaced before the program can reach it.
        self.browser.execute_script("window.print = () => { window.printed = (window.printed || 0) + 1; };")
        self.assertEqual(self.wait_for_pause(), "waiting")
        screens = [self.screen()]
        self.assertIn("Hit any key to continue...", screens[0].row(20))
        self.assertScreen(reference.screens[0], "the start-up notice")
        for step, key in enumerate(TOUR, start=1):
            self.press(key)
            self.wait_for_pause()
            self.assertScreen(reference.screens[step], f"after key {step} ({key})")
            screens.append(self.screen())
        self.assertEqual(reference.ending, "ended 0")
        self.assertEqual(self.state(), "ended")
        self.assertEqual(self.hook("status()"), 0)
        self.assertEqual(self.browser.execute_script("return window.printed || 0;"), 1)
        ended = self.browser.find_element(By.ID, "ended")
        self.assertTrue(ended.is_displayed())
        self.assertIn("Reload", ended.text)
        # The screens --show prints, at their places in the tour.
        for part, steps in TOUR_SHOWN.items():
            with self.subTest(part=part):
                self.assertEqual([screens[step].text() for step in steps],
                                 shown_screens(self.sample_dir, part))
        for step, title in ((24, "Exit to DOS Shell"), (39, "Quilx Career Reader"),
                            (42, "About Quilx")):
            self.assertIn(title, screens[step].text())
        # Keys after the end change nothing.
        self.press("Enter")
        self.assertScreen(reference.screens[-1], "after the end")


class Keys(PageTest):
    def test_escape_then_digit_is_a_function_key(self):
        # At the browser's first page Esc 0 is F10, back to the main menu; Esc 1 is F1.
        page_keys = ["Enter", "ArrowDown", "Enter", "Escape", "0", "Escape", "1"]
        reference = Reference(self.sample_dir, ["Enter", "ArrowDown", "Enter", "Escape", "F10",
                                                "Escape", "F1"])
        self.open_page()
        self.wait_for_pause()
        for step, key in enumerate(page_keys, start=1):
            self.press(key)
            self.wait_for_pause()
            self.assertScreen(reference.screens[step], f"after key {step} ({key})")
        self.assertIn("Main Menu", reference.screens[5].text())

    def test_burst_of_keys_ends_where_one_at_a_time_does(self):
        burst = ["ArrowDown"] * 9 + ["ArrowUp"] * 5 + ["Enter", "PageDown", "PageDown", "PageUp"]
        reference = Reference(self.sample_dir, ["Enter", *burst])
        self.open_page()
        self.wait_for_pause()
        self.press("Enter")
        self.wait_for_pause()
        self.press(*burst)
        self.wait_for_pause()
        self.assertScreen(reference.screens[-1], "after the burst")

    def test_keypad_letters_and_signs_reach_the_program(self):
        self.walk(["Enter", WebKeys.NUMPAD2, "Enter", "+", "-", "a", "Escape", "Enter", "End",
                   "Home"], page_names={WebKeys.NUMPAD2: "2"})

    def test_page_keeps_its_keys_from_the_browser(self):
        self.open_page()
        self.wait_for_pause()
        self.browser.execute_script(
            "window.seen = []; window.addEventListener('keydown', "
            "(event) => window.seen.push([event.key, event.defaultPrevented]));")
        self.press("Enter", "ArrowDown", "PageDown", "F10", "F5", "x")
        ActionChains(self.browser).key_down(WebKeys.CONTROL).send_keys("l").key_up(WebKeys.CONTROL).perform()
        seen = self.browser.execute_script("return window.seen;")
        self.assertEqual(seen, [["Enter", True], ["ArrowDown", True], ["PageDown", True],
                                ["F10", True], ["F5", True], ["x", True], ["Control", False],
                                ["l", False]])


class Pointer(PageTest):
    """Clicks, the wheel and a swipe on the screen, each compared with the screen the keys that
    mean the same give, and the words the page shows and says at each wait."""

    def cell_offset(self, row, column):
        """The offset of a cell's centre from the canvas's centre, as WebDriver points."""
        width, height = self.browser.execute_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.width, r.height];")
        return (round((column - 0.5) * width / COLUMNS - width / 2),
                round((row - 0.5) * height / ROWS - height / 2))

    def tap(self, row, column):
        canvas = self.browser.find_element(By.ID, "screen")
        ActionChains(self.browser).move_to_element_with_offset(
            canvas, *self.cell_offset(row, column)).click().perform()

    def wheel(self, row, column, delta_y):
        canvas = self.browser.find_element(By.ID, "screen")
        origin = ScrollOrigin.from_element(canvas, *self.cell_offset(row, column))
        ActionChains(self.browser).scroll_from_origin(origin, 0, delta_y).perform()

    def swipe(self, row, column, delta_y):
        """A finger put on the cell and moved upright by `delta_y` CSS pixels."""
        x, y = self.browser.execute_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            f"return [r.left + ({column} - 0.5) * r.width / {COLUMNS},"
            f"        r.top + ({row} - 0.5) * r.height / {ROWS}];")
        for kind, at_y in (("touchStart", y), ("touchMove", y + delta_y / 2),
                           ("touchMove", y + delta_y), ("touchEnd", None)):
            points = [] if at_y is None else [{"x": x, "y": at_y}]
            self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                         {"type": kind, "touchPoints": points})

    def test_pointer_gives_the_screens_of_the_keys_and_the_page_says_each_wait(self):
        keys = ["Enter", "Enter", "ArrowDown", "ArrowDown", "Enter", "Enter", "Enter",
                "ArrowDown", "ArrowDown", "ArrowDown", "Enter", "ArrowUp", "ArrowUp", "ArrowUp",
                "ArrowUp", "Enter", "PageDown", "PageDown", "PageUp", "PageDown", "PageUp", "F10"]
        reference = Reference(self.sample_dir, keys)
        # Each step: what the reader does, the screen of the keys it stands for (after that many
        # keys), what waits then, and the first lines the live region says (None: not checked).
        steps = [
            (lambda: self.tap(20, 70), 1, "menu", ["Main Menu", "View Resume Sections, 1 of 7"]),
            (lambda: self.tap(9, 20), 2, "menu", ["Work on Resume", "Personal Data, 1 of 6"]),
            (lambda: self.tap(11, 12), 5, "window", None),        # Education: its first school
            (lambda: self.tap(3, 3), 6, "window", None),          # and its second
            (lambda: self.tap(25, 80), 7, "menu", ["Work on Resume", "Education, 3 of 6"]),
            (lambda: self.tap(14, 39), 11, "menu", ["Main Menu", "Exit to DOS Shell, 6 of 7"]),
            (lambda: self.tap(10, 20), 16, "pages", ["Display Resume, page 1 of 5"]),
            (lambda: self.wheel(10, 40, 120), 17, "pages", ["Display Resume, page 2 of 5"]),
            (lambda: self.wheel(20, 5, 120), 18, "pages", ["Display Resume, page 3 of 5"]),
            (lambda: self.wheel(5, 70, -120), 19, "pages", ["Display Resume, page 2 of 5"]),
            (lambda: self.swipe(12, 40, -120), 20, "pages", ["Display Resume, page 3 of 5"]),
            (lambda: self.swipe(12, 40, 120), 21, "pages", ["Display Resume, page 2 of 5"]),
            (lambda: self.press("F10"), 22, "menu", ["Main Menu", "Browse Resume, 2 of 7"]),
        ]
        hints = {"menu": "Enter", "window": "any key", "pages": "PgDn"}
        self.open_page()
        self.assertEqual(self.wait_for_pause(), "waiting")
        hint, said = self.told()
        self.assertIn(hints["window"], hint)
        self.assertEqual(said[:2], ["Quilx", "Pelorin - Vitae Works Viewer ver 1.0"])
        for number, (act, keys_taken, waiting, first_lines) in enumerate(steps, start=1):
            act()
            self.wait_for_pause()
            self.assertScreen(reference.screens[keys_taken], f"step {number}")
            hint, said = self.told()
            self.assertIn(hints[waiting], hint, f"step {number}")
            if first_lines is not None:
                self.assertEqual(said[:len(first_lines)], first_lines, f"step {number}")
            elif waiting == "window":
                self.assertTrue(said and said[0].startswith("Education"), said)
        self.assertTrue(self.browser.find_element(By.ID, "key-hint").is_displayed())


    def test_bell_sounds_from_the_first_key_on(self):
        self.open_page()
        self.wait_for_pause()
        self.browser.execute_script(
            "window.tones = 0; const make = AudioContext.prototype.createOscillator;"
            "AudioContext.prototype.createOscillator = function () {"
            "  window.tones += 1; return make.call(this); };")
        # Up from the resume browser's first text row rings its bell, and again.
        for key in ("Enter", "ArrowDown", "Enter", "ArrowUp"):
            self.press(key)
            self.wait_for_pause()
        self.assertEqual(self.browser.execute_script("return window.tones;"), 1)
        self.press("ArrowUp")
        self.wait_for_pause()
        self.assertEqual(self.browser.execute_script("return window.tones;"), 2)


class IndexForMissingFiles(PolicyHandler):
    """A host that answers a file it does not have with its index.html and status 200."""

    def send_head(self):
        if not os.path.exists(self.translate_path(self.path)):
            self.path = "/index.html"
        return super().send_head()


class Page(PageTest):
    def canvas_size(self):
        return self.browser.execute_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.width, r.height, window.innerWidth, window.innerHeight];")

    def test_resize_scales_in_whole_steps_and_keeps_the_screen(self):
        self.open_page()
        self.wait_for_pause()
        self.press("Enter")
        self.wait_for_pause()
        menu = self.screen()
        for window_size, scale in (((1700, 1100), 2), ((1000, 800), 1), ((2400, 1500), 3)):
            self.browser.set_window_size(*window_size)
            time.sleep(0.2)
            width, height, _, _ = self.canvas_size()
            self.assertEqual((width, height), (720 * scale, 400 * scale), window_size)
        self.browser.set_window_size(500, 600)
        time.sleep(0.2)
        width, height, inner_width, _ = self.canvas_size()
        self.assertLessEqual(width, inner_width)
        self.assertAlmostEqual(width / height, 720 / 400, delta=0.01)
        self.assertEqual(self.screen(), menu)
        self.browser.set_window_size(1000, 800)
        reference = Reference(self.sample_dir, ["Enter", "ArrowDown"])
        self.press("ArrowDown")
        self.wait_for_pause()
        self.assertScreen(reference.screens[2], "a key after the resizes")

    def test_print_style_sheet_shows_only_the_resume_text(self):
        self.open_page()
        self.wait_for_pause()
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            canvas = self.browser.find_element(By.ID, "screen")
            text = self.browser.find_element(By.ID, "resume-text")
            self.assertFalse(canvas.is_displayed())
            with open(os.path.join(self.sample_dir, "asc$.dat"), "rb") as whole:
                first_line = whole.read().decode("cp437").split("\r\n")[0].strip()
            self.assertIn(first_line, text.text)
            self.assertGreater(text.size["height"], 100)
        finally:
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})

    def test_touch_screen_has_keys_under_the_screen(self):
        self.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                     {"enabled": True, "maxTouchPoints": 1})
        try:
            reference = Reference(self.sample_dir, ["Enter", "ArrowDown", "Enter", "PageDown",
                                                    "F10"])
            self.open_page()
            self.wait_for_pause()
            for step, key in enumerate(["Enter", "ArrowDown", "Enter", "PageDown", "F10"],
                                       start=1):
                self.browser.find_element(By.CSS_SELECTOR, f'#keys button[data-key="{key}"]').click()
                self.wait_for_pause()
                self.assertScreen(reference.screens[step], f"after on-screen key {key}")
        finally:
            self.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def test_page_is_served_under_the_policy(self):
        self.open_page()
        self.wait_for_pause()
        policy = self.browser.execute_script(
            "return fetch('index.html').then((r) => r.headers.get('content-security-policy'));")
        self.assertEqual(policy, POLICY)
        self.assertNotIn("{{", self.browser.page_source)


class Problems(PageTest):
    """Sites with a file missing, each made from the sample."""

    def site_without(self, name, in_manifest, handler_class=None):
        """A site of the sample without its file `name` (matched without regard to case, as
        the publisher may write names in either), listed in the manifest or not."""
        host = handler_class.__name__ if handler_class else "plain"
        site = os.path.join(self.scratch, f"without-{name}-{in_manifest}-{host}")
        make_site(self.sample_dir, site)
        manifest_path = os.path.join(site, "resume.json")
        with open(manifest_path, encoding="utf-8") as manifest:
            files = json.load(manifest)["files"]
        written = next(f for f in files if f.lower() == name.lower())
        os.remove(os.path.join(site, written))
        if not in_manifest:
            with open(manifest_path, "w", encoding="utf-8") as manifest:
                json.dump({"files": [f for f in files if f != written]}, manifest)
        server = SiteServer(site, handler_class=handler_class)
        self.addCleanup(server.stop)
        return server

    def directory_without(self, name):
        directory = os.path.join(self.scratch, f"directory-without-{name}")
        shutil.copytree(self.sample_dir, directory, dirs_exist_ok=True)
        os.remove(os.path.join(directory, name))
        return directory

    def test_file_the_site_lacks_is_error_53_at_its_section(self):
        # The menus work; choosing Education reports the file as the PC does, whether the site
        # says it has no such file or answers with its own page in the file's place.
        keys = ["Enter", "Enter", "ArrowDown", "ArrowDown", "Enter"]
        reference = Reference(self.directory_without("resume$.edu"), keys)
        self.assertTrue(reference.ending.startswith("error 53 "), reference.ending)
        for handler in (None, IndexForMissingFiles):
            with self.subTest(handler=handler and handler.__name__):
                server = self.site_without("resume$.edu", in_manifest=True, handler_class=handler)
                self.open_page(server.url)
                self.assertEqual(self.wait_for_pause(), "waiting")
                for step, key in enumerate(keys, start=1):
                    self.press(key)
                    self.wait_for_pause()
                    self.assertScreen(reference.screens[step], f"after key {step} ({key})")
                self.assertEqual(self.state(), "ended")
                self.assertEqual(self.hook("status()"), 53)
                self.assertIsNone(self.hook("problem()"))
                report = reference.ending.split(" ", 2)[2]
                self.assertIn(report, self.screen().text())
                # The live region says the report line, then that the program has ended.
                said = self.told()[1]
                self.assertEqual(said[-2:], [report, self.browser.find_element(By.ID, "ended").text])
                # The missing file was asked for, and that is logged; nothing else is.
                self.browser.get_log("browser")

    def test_site_without_the_program_says_it_cannot_start(self):
        site = os.path.join(self.scratch, "without-program")
        make_site(self.sample_dir, site)
        for name in os.listdir(site):
            if name.endswith(".wasm"):
                os.remove(os.path.join(site, name))
        server = SiteServer(site)
        self.addCleanup(server.stop)
        self.browser.get(server.url)
        self.assertEqual(self.wait_for_pause(), "ended")
        problem = self.browser.find_element(By.ID, "problem")
        self.assertTrue(problem.is_displayed())
        self.assertIn("cannot start", problem.text)
        self.browser.get_log("browser")  # the failed fetch of the program is logged, as it should be

    def test_missing_file_before_the_first_picture_is_error_53_on_the_page(self):
        reference = Reference(self.directory_without("resume$.cfg"), [])
        self.assertTrue(reference.ending.startswith("error 53 "), reference.ending)
        server = self.site_without("resume$.cfg", in_manifest=False)
        self.browser.get(server.url)
        self.assertEqual(self.wait_for_pause(), "ended")
        self.assertEqual(self.hook("status()"), 53)
        problem = self.browser.find_element(By.ID, "problem")
        self.assertTrue(problem.is_displayed())
        self.assertIn(reference.ending.split(" ", 2)[2], problem.text)
        self.assertIn("resume$.cfg", problem.text.lower())

    def test_missing_file_later_shows_the_report_line_on_the_screen(self):
        keys = ["Enter", "Enter", "ArrowDown", "ArrowDown", "ArrowDown", "Enter", "Enter"]
        directory = self.directory_without("resume$.wk3")
        reference = Reference(directory, keys)
        self.assertTrue(reference.ending.startswith("error 53 "), reference.ending)
        server = self.site_without("resume$.wk3", in_manifest=False)
        self.browser.get(server.url)
        self.wait_for_pause()
        for step, key in enumerate(keys, start=1):
            self.press(key)
            if self.wait_for_pause() == "ended":
                break
        self.assertEqual(self.state(), "ended")
        self.assertEqual(self.hook("status()"), 53)
        self.assertScreen(reference.screens[-1], "the run-time error's screen")
        self.assertIn(reference.ending.split(" ", 2)[2], self.screen().text())


class PreviewServer:
    """career-publish --serve on a resume, on a free port of 127.0.0.1, its temporary site in
    `scratch`; stopped as a user stops it, with Ctrl-C."""

    def __init__(self, resume, scratch):
        self.process = subprocess.Popen(
            [publisher(), "--serve", "0", "--web-dir", ARGS.web_dir, resume],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            env=dict(os.environ, TMPDIR=scratch))
        line = self.process.stdout.readline()
        match = re.search(r" at (http://127\.0\.0\.1:[0-9]+/) ", line)
        if not match:
            self.process.kill()
            raise AssertionError(f"no preview: {line!r} {self.process.stderr.read()!r}")
        self.url = match.group(1)

    def stop(self):
        self.process.send_signal(signal.SIGINT)
        self.process.wait(timeout=PAGE_DEADLINE)


class Preview(PageTest):
    """The page as career-publish --serve previews it: the real program under the preview's own
    headers, reloading itself when the resume changes."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="career-web-")
        cls.resume = os.path.join(cls.scratch, "cv")
        shutil.copytree(os.path.join(ARGS.examples, "sample"), cls.resume)
        cls.server = PreviewServer(cls.resume, cls.scratch)
        cls.browser = start_chromium(ARGS.chromium, ARGS.chromedriver,
                                     os.path.join(cls.scratch, "profile"))

    def test_page_reloads_itself_when_the_resume_changes(self):
        self.open_page()
        self.assertEqual(self.wait_for_pause(), "waiting")
        self.assertEqual(self.browser.title, "Applicant Name")
        policy = self.browser.execute_script(
            "return fetch('index.html').then((r) => r.headers.get('content-security-policy'));")
        self.assertEqual(policy, POLICY)
        # Gone with the page once it reloads.
        self.browser.execute_script("window.beforeTheChange = true;")
        with open(os.path.join(self.resume, "resume$.per"), "wb") as personal:
            personal.write(b"New Name\r\n100 Main Street\r\nAnytown\r\nNY\r\n10001\r\n"
                           b"555-0100\r\n555-0199\r\n")
        deadline = time.monotonic() + PAGE_DEADLINE
        while time.monotonic() < deadline:
            if (self.browser.title == "New Name" and
                    not self.browser.execute_script("return window.beforeTheChange === true;")):
                break
            time.sleep(0.05)
        else:
            self.fail(f"the page did not reload (title {self.browser.title!r})")
        self.assertEqual(self.wait_for_pause(), "waiting", "the program starts again")


class Utf8(PageTest):
    """The UTF-8 sample, published into code page 437, shows what the viewer shows of it."""

    sample = "utf8"

    @classmethod
    def make_site(cls):
        if publisher():
            make_site(cls.sample_dir, cls.site)
        else:
            os.makedirs(cls.site)

    def test_utf8_sample_shows_as_the_viewer_reads_it(self):
        if not publisher():
            self.skipTest("career-publish is not built: the UTF-8 sample needs it")
        self.walk(TOUR[:23])


class Picture(PageTest):
    def test_canvas_is_the_picture_of_the_cells_in_the_font(self):
        self.browser.set_window_size(1000, 800)
        self.open_page()
        self.wait_for_pause()
        self.press("Enter")
        self.wait_for_pause()
        screen = self.screen()
        # The main menu: nothing blinks and the cursor is hidden, so the picture is the cells'.
        self.assertFalse(screen.cursor[2])
        self.assertFalse(any(attribute & 0x80 for attribute in screen.cells[1::2]))
        shot = Image.open(io.BytesIO(
            self.browser.find_element(By.ID, "screen").screenshot_as_png)).convert("RGB")
        expected = render(screen)
        self.assertEqual(shot.size, expected.size)
        differing = sum(1 for a, b in zip(shot.getdata(), expected.getdata()) if a != b)
        self.assertEqual(differing, 0, "pixels that differ from the cells drawn in the font")


class Cursor(PageTest):
    def test_cursor_is_the_pcs_underline_blinking_in_its_cell(self):
        self.browser.set_window_size(1700, 1100)  # the screen twice its size
        self.open_page()
        self.wait_for_pause()
        self.press("Enter")
        self.wait_for_pause()
        self.assertFalse(self.browser.find_element(By.ID, "cursor").is_displayed())
        self.press("ArrowDown", "Enter")  # the browser's first page, the cursor in the text
        self.wait_for_pause()
        screen = self.screen()
        row, column, visible = screen.cursor
        self.assertTrue(visible)
        places = set()
        shown = []
        deadline = time.monotonic() + 1.0
        while time.monotonic() < deadline:
            place = self.browser.execute_script(
                "const c = document.getElementById('cursor');"
                "const s = document.getElementById('screen').getBoundingClientRect();"
                "const r = c.getBoundingClientRect();"
                "return [c.hidden, r.left - s.left, r.top - s.top, r.width, r.height,"
                " getComputedStyle(c).backgroundColor];")
            shown.append(not place[0])
            if not place[0]:
                places.add(tuple(place[1:]))
            time.sleep(0.03)
        self.assertIn(True, shown)
        self.assertIn(False, shown, "the cursor never blinked")
        foreground = PALETTE[screen.cells[((row - 1) * COLUMNS + column - 1) * 2 + 1] & 15]
        self.assertEqual(places, {((column - 1) * 18.0, ((row - 1) * 16 + 13) * 2.0, 18.0, 4.0,
                                   "rgb({}, {}, {})".format(*foreground))})


def render(screen):
    """The screen as the PC shows it: each cell's glyph from the font bitmap in its colours."""
    font = Image.open(os.path.join(ARGS.web_dir, "vga-9x16.png")).convert("1")
    picture = Image.new("RGB", (COLUMNS * GLYPH_WIDTH, ROWS * GLYPH_HEIGHT))
    pixels = picture.load()
    glyphs = font.load()
    for index in range(COLUMNS * ROWS):
        character, attribute = screen.cells[index * 2], screen.cells[index * 2 + 1]
        foreground, background = PALETTE[attribute & 15], PALETTE[(attribute >> 4) & 7]
        left, top = (index % COLUMNS) * GLYPH_WIDTH, (index // COLUMNS) * GLYPH_HEIGHT
        for y in range(GLYPH_HEIGHT):
            for x in range(GLYPH_WIDTH):
                lit = glyphs[character * GLYPH_WIDTH + x, y]
                pixels[left + x, top + y] = foreground if lit else background
    return picture


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for option in ("--web-dir", "--reference", "--viewer", "--code-points", "--publisher",
                   "--chromium", "--chromedriver", "--examples"):
        parser.add_argument(option, required=option != "--publisher")
    ARGS, tests = parser.parse_known_args()
    argv = [sys.argv[0], *tests]
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
