"""Keys: the browser's key events reach the program in order, as the terminal's do."""
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys as WebKeys

from driver import PageTest, wait_until


class Keys(PageTest):
    def test_escape_then_digit_is_a_function_key(self):
        # At the resume browser's first page Esc 0 is F10, back to the main menu; Esc 1 is F1.
        page_keys = ["Enter", "ArrowDown", "Enter", "Escape", "0", "Escape", "1"]
        reference = self.reference(["Enter", "ArrowDown", "Enter", "Escape", "F10", "Escape",
                                    "F1"])
        self.open_page()
        self.wait_for_pause()
        for step, key in enumerate(page_keys, start=1):
            self.press(key)
            self.wait_for_pause()
            self.assertScreen(reference.screens[step], f"after key {step} ({key})")
        self.assertIn("Main Menu", reference.screens[5].text())

    def test_burst_of_keys_reaches_the_program_in_the_order_typed(self):
        # Down and up through the main menu to Browse Resume, then through its pages, all
        # waiting in the page's queue before the program takes the first: taken in another
        # order they would end elsewhere (last first, Enter would choose the first item).
        burst = ["ArrowDown"] * 9 + ["ArrowUp"] * 8 + ["Enter", "PageDown", "PageDown", "PageUp",
                                                       "PageDown"]
        reference = self.reference(["Enter", *burst])
        self.open_page()
        self.wait_for_pause()
        self.press("Enter")
        self.wait_for_pause()
        self.record_keys_taken()
        self.press_at_once(*burst)
        wait_until(lambda: len(self.keys_taken()) == len(burst) and self.state() == "waiting",
                   "the program took every key of the burst and waits again")
        self.assertEqual(self.keys_taken(), burst)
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
        ActionChains(self.browser).key_down(WebKeys.CONTROL).send_keys("l") \
            .key_up(WebKeys.CONTROL).perform()
        seen = self.browser.execute_script("return window.seen;")
        self.assertEqual(seen, [["Enter", True], ["ArrowDown", True], ["PageDown", True],
                                ["F10", True], ["F5", True], ["x", True], ["Control", False],
                                ["l", False]])

    def test_on_screen_keys_type_their_keys(self):
        self.emulate(390, 844, mobile=True, touch=True)
        keys = ["Enter", "ArrowDown", "Enter", "PageDown", "PageUp", "F10", "ArrowUp", "Escape"]
        reference = self.reference(keys)
        self.open_page()
        self.wait_for_pause()
        for step, key in enumerate(keys, start=1):
            self.browser.find_element(By.CSS_SELECTOR, f'#keys button[data-key="{key}"]').click()
            self.wait_for_pause()
            self.assertScreen(reference.screens[step], f"after on-screen key {key}")
