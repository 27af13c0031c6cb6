"""The page around the screen at every size: the screen fits the layout viewport, nothing
scrolls sideways, the on-screen keys and the turning hint where they belong, nothing moves when
the program starts, and print gives the resume's text."""

from selenium.webdriver.common.by import By

from driver import PageTest, wait_until
from site_harness import whole_text_of

# (width, height, touch) in CSS pixels: phones upright and turned, a tablet, a laptop.
VIEWPORTS = [
    (320, 640, True), (360, 800, True), (390, 844, True), (412, 915, True),
    (640, 320, True), (800, 360, True), (844, 390, True), (915, 412, True),
    (768, 1024, True), (1024, 768, True), (1366, 768, False), (1450, 900, False),
]
ON_SCREEN_KEYS = ["Up", "Down", "Left", "Right", "Page up", "Page down", "Enter", "Esc",
                  "F10"]


class Layout(PageTest):
    def page_box(self):
        return self.browser.execute_script(
            "const d = document.documentElement;"
            "return {width: d.clientWidth, height: d.clientHeight, scrollWidth: d.scrollWidth};")

    def layout_shifts(self):
        """The layout shifts the page has had, as the browser's own timeline gives them."""
        return self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const shifts = [];
            const observer = new PerformanceObserver((list) => {
              for (const entry of list.getEntries()) shifts.push(entry.value);
            });
            observer.observe({type: 'layout-shift', buffered: true});
            requestAnimationFrame(() => requestAnimationFrame(() => {
              observer.disconnect();
              done(shifts);
            }));""")

    def test_screen_fits_every_viewport_with_nothing_to_scroll_sideways(self):
        for width, height, touch in VIEWPORTS:
            with self.subTest(viewport=(width, height, touch)):
                self.emulate(width, height, mobile=touch, touch=touch)
                self.open_page()
                self.wait_for_pause()
                page = self.page_box()
                # Less a desktop's scroll bar beside the text.
                self.assertTrue(width - 20 <= page["width"] <= width, page)
                self.assertLessEqual(page["scrollWidth"], page["width"], "sideways scrolling")
                screen = self.element_box("#display")
                self.assertGreaterEqual(screen["left"], 0)
                self.assertLessEqual(screen["right"], page["width"])
                self.assertAlmostEqual(screen["width"] / screen["height"], 720 / 400, delta=0.01)
                whole = screen["width"] >= 720
                if whole:
                    self.assertEqual(screen["width"] % 720, 0, "whole steps only")
                # The first screenful holds the whole screen, or the screen takes the width.
                self.assertTrue(screen["bottom"] <= page["height"] or
                                abs(screen["width"] - page["width"]) < 1, screen)
                if height > width:
                    self.assertAlmostEqual(screen["width"], min(width, 720), delta=1)
                for selector in ("#screen", "#blinking-text"):
                    self.assertEqual(self.element_box(selector)["width"], screen["width"])
                self.assertEqual(self.browser.execute_script(
                    "return getComputedStyle(document.getElementById('screen')).imageRendering;"),
                    "pixelated" if whole else "auto")
                hint = self.element_box("#turn-hint")
                self.assertEqual(hint["shown"], touch and width < min(height, 720),
                                 "the turning hint")
                self.assertTrue(self.element_box("#resume-text")["shown"])
                self.assertEqual(self.layout_shifts(), [], "nothing moved as the program started")
                self.doCleanups()

    def test_on_screen_keys_are_labelled_buttons_a_finger_can_hit(self):
        self.emulate(360, 800, mobile=True, touch=True)
        self.open_page()
        self.wait_for_pause()
        buttons = self.browser.execute_script("""
            return [...document.querySelectorAll('#keys button')].map((b) => {
              const r = b.getBoundingClientRect();
              return {name: b.getAttribute('aria-label') || b.textContent, width: r.width,
                      height: r.height, left: r.left, right: r.right,
                      hidden: b.closest('[aria-hidden="true"]') !== null,
                      visible: getComputedStyle(b).visibility === 'visible'};
            });""")
        self.assertEqual([button["name"] for button in buttons], ON_SCREEN_KEYS)
        for button in buttons:
            with self.subTest(key=button["name"]):
                self.assertGreaterEqual(button["width"], 44)
                self.assertGreaterEqual(button["height"], 44)
                self.assertGreaterEqual(button["left"], 0)
                self.assertLessEqual(button["right"], 360)
                self.assertFalse(button["hidden"])
                self.assertTrue(button["visible"])

    def test_no_on_screen_keys_without_a_touch_screen(self):
        self.open_page()
        self.wait_for_pause()
        self.assertFalse(self.element_box("#keys")["shown"])
        self.assertFalse(self.element_box("#turn-hint")["shown"])

    def test_resize_scales_in_whole_steps_and_keeps_the_screen(self):
        self.open_page()
        self.wait_for_pause()
        self.press("Enter")
        self.wait_for_pause()
        menu = self.screen()
        for window_size, scale in (((1700, 1100), 2), ((1000, 800), 1), ((2400, 1500), 3)):
            self.browser.set_window_size(*window_size)
            wait_until(lambda: self.element_box("#display")["width"] == 720 * scale,
                       f"the screen {scale} times its size in a window of {window_size}")
            self.assertEqual(self.element_box("#display")["height"], 400 * scale)
        self.browser.set_window_size(500, 600)
        wait_until(lambda: self.element_box("#display")["width"] < 500,
                   "the screen narrower than a window of 500")
        self.assertLessEqual(self.element_box("#display")["right"], self.page_box()["width"])
        self.assertEqual(self.screen(), menu)
        self.browser.set_window_size(1000, 800)
        reference = self.reference(["Enter", "ArrowDown"])
        self.press("ArrowDown")
        self.wait_for_pause()
        self.assertScreen(reference.screens[2], "a key after the resizes")

    def test_read_as_text_leads_to_the_text_before_any_key(self):
        self.emulate(390, 844, mobile=True, touch=True)
        self.open_page()
        link = self.browser.find_element(By.LINK_TEXT, "Read as text")
        self.assertEqual(link.get_attribute("href"), self.server.url + "#resume-text")
        self.assertLess(self.element_box("#skip")["bottom"], self.element_box("#display")["top"])
        section = self.browser.find_element(By.ID, "resume-text")
        self.assertTrue(section.is_displayed())
        lines = section.find_element(By.TAG_NAME, "pre").text.split("\n")
        self.assertEqual([line.rstrip() for line in lines], whole_text_of(self.sample_dir))
        link.click()
        wait_until(lambda: self.element_box("#resume-text")["top"] < 1,
                   "the text at the top of the window")


class Print(PageTest):
    def test_print_gives_the_whole_text_and_nothing_else(self):
        self.open_page()
        self.wait_for_pause()
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        self.addCleanup(self.browser.execute_cdp_cmd, "Emulation.setEmulatedMedia", {"media": ""})
        for hidden in ("program", "skip"):
            self.assertFalse(self.browser.find_element(By.ID, hidden).is_displayed(), hidden)
        section = self.browser.find_element(By.ID, "resume-text")
        self.assertTrue(section.is_displayed())
        lines = section.find_element(By.TAG_NAME, "pre").text.split("\n")
        self.assertEqual([line.rstrip() for line in lines], whole_text_of(self.sample_dir))
        colours = self.browser.execute_script(
            "const pre = document.querySelector('#resume-text pre');"
            "return [getComputedStyle(pre).color, getComputedStyle(document.body).backgroundColor,"
            " getComputedStyle(pre).whiteSpace];")
        self.assertEqual(colours, ["rgb(0, 0, 0)", "rgb(255, 255, 255)", "pre-wrap"])
