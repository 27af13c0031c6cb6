"""The pointer: clicks, the wheel and a swipe on the screen reach the program as cell positions
and do what the keys that mean the same do; the page names the keys and says each wait; the
bell sounds."""
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By

from driver import PageTest, wait_until
from screens import COLUMNS, ROWS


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
        reference = self.reference(keys)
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
        # The speaker's context runs only while a tone sounds, so a tone starts once it resumes.
        def tones():
            return self.browser.execute_script("return window.tones;")
        wait_until(lambda: tones() == 1, "the first bell")
        self.press("ArrowUp")
        self.wait_for_pause()
        wait_until(lambda: tones() == 2, "the second bell")
