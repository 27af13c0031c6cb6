"""The whole program in the page, screen for screen as the program itself shows it."""
from selenium.webdriver.common.by import By

import driver
from driver import PageTest
from screens import shown_screens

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
# Steps of the tour in each of the program's states: the notice, a menu, a section window, the
# resume browser, the end.
TOUR_STATES = {"the start-up notice": 0, "the main menu": 1, "a section window": 3,
               "the resume browser": 30, "the end": len(TOUR)}


class Screens(PageTest):
    def test_tour_shows_every_screen_as_the_program_does(self):
        screens = []

        def keep(step):
            screens.append(self.screen())
            if step == 0:
                # The page's own print is replaced before the program can reach it.
                self.browser.execute_script(
                    "window.print = () => { window.printed = (window.printed || 0) + 1; };")

        reference = self.walk(TOUR, each_step=keep)
        self.assertIn("Hit any key to continue...", screens[0].row(20))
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
                                 shown_screens(driver.ARGS.viewer, self.sample_dir, part))
        for step, title in ((24, "Exit to DOS Shell"), (39, "Quilx Career Reader"),
                            (42, "About Quilx")):
            self.assertIn(title, screens[step].text())
        # Keys after the end change nothing.
        self.press("Enter")
        self.assertScreen(reference.screens[-1], "after the end")


class Utf8(PageTest):
    """The UTF-8 sample, published into code page 437, shows what the viewer shows of it."""

    sample = "utf8"

    def test_utf8_sample_shows_as_the_viewer_reads_it(self):
        self.walk(TOUR[:23])
