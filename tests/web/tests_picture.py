"""The picture: the canvas is the cells drawn in the font in the palette, every colour in its
own cell; the cursor and blinking text blink by the style sheet, with no script running."""
import io

from PIL import Image
from selenium.webdriver.common.by import By

import screens
from driver import PageTest, wait_until
from screens import COLUMNS, Screen, differing_pixels, render

# A glyph with lit and unlit pixels in every row: the left half block.
HALF_BLOCK = 0xDD


def every_colour_screen():
    """Each of the 128 attributes without the blink bit (16 foregrounds on 8 backgrounds) in
    a cell of its own, a half block showing both colours; the rest of the screen blank."""
    cells = bytearray(COLUMNS * 25 * 2)
    for attribute in range(128):
        cells[attribute * 2] = HALF_BLOCK
        cells[attribute * 2 + 1] = attribute
    return Screen(cells, (1, 1, False))


class Picture(PageTest):
    def canvas_picture(self):
        return Image.open(io.BytesIO(
            self.browser.find_element(By.ID, "screen").screenshot_as_png)).convert("RGB")

    def show_frame(self, screen):
        """Hands the page a frame as the program does, with the program waiting for a key."""
        self.browser.execute_script(
            "Module.careerPage.showFrame(new Uint8Array(arguments[0]), 0, 0, 0);",
            list(screen.cells))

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
        shot = self.canvas_picture()
        expected = render(screen)
        self.assertEqual(shot.size, expected.size)
        self.assertEqual(differing_pixels(shot, expected), 0,
                         "pixels that differ from the cells drawn in the font")

    def test_every_colour_is_drawn_as_the_palette_has_it_in_a_cell_of_its_own(self):
        self.browser.set_window_size(1000, 800)
        self.open_page()
        self.wait_for_pause()
        screen = every_colour_screen()
        self.show_frame(screen)
        shot = self.canvas_picture()
        palette = screens.TABLES.palette
        for attribute in range(128):
            left, top = (attribute % COLUMNS) * 9, (attribute // COLUMNS) * 16
            with self.subTest(attribute=f"{attribute:02x}"):
                self.assertEqual((shot.getpixel((left + 1, top + 8)),
                                  shot.getpixel((left + 7, top + 8))),
                                 (palette[attribute & 15], palette[attribute >> 4]))
        self.assertEqual(differing_pixels(shot, render(screen)), 0)


class Blinking(PageTest):
    def opacity(self, element_id):
        return self.browser.execute_script(
            "return getComputedStyle(document.getElementById(arguments[0])).opacity;", element_id)

    def assertBlinks(self, element_id, seconds):
        style = self.browser.execute_script(
            "const s = getComputedStyle(document.getElementById(arguments[0]));"
            "return [s.animationName, s.animationDuration, s.animationIterationCount];",
            element_id)
        self.assertEqual(style[0], "blink", element_id)
        self.assertAlmostEqual(float(style[1].rstrip("s")), seconds, places=3)
        self.assertEqual(style[2], "infinite")
        wait_until(lambda: self.opacity(element_id) == "0", f"{element_id} in its off half")
        wait_until(lambda: self.opacity(element_id) == "1", f"{element_id} on again")

    def count_the_pages_timers(self):
        """From the next page on, counts the timers and animation frames the page's script
        asks for (window.timersAsked)."""
        script = self.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": """
                window.timersAsked = 0;
                for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
                  const original = window[name].bind(window);
                  window[name] = (...args) => { window.timersAsked += 1; return original(...args); };
                }"""})
        self.addCleanup(self.browser.execute_cdp_cmd, "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]})

    def test_cursor_is_the_pcs_underline_blinking_in_its_cell_with_no_script(self):
        self.count_the_pages_timers()
        self.browser.set_window_size(1700, 1100)  # the screen twice its size
        self.open_page()
        self.wait_for_pause()
        self.press("Enter")
        self.wait_for_pause()
        self.assertFalse(self.browser.find_element(By.ID, "cursor").is_displayed())
        self.press("ArrowDown", "Enter")  # the resume browser's first page, the cursor in it
        self.wait_for_pause()
        screen = self.screen()
        row, column, visible = screen.cursor
        self.assertTrue(visible)
        place = self.browser.execute_script(
            "const c = document.getElementById('cursor');"
            "const s = document.getElementById('screen').getBoundingClientRect();"
            "const r = c.getBoundingClientRect();"
            "return [r.left - s.left, r.top - s.top, r.width, r.height,"
            " getComputedStyle(c).backgroundColor];")
        foreground = screens.TABLES.palette[
            screen.cells[((row - 1) * COLUMNS + column - 1) * 2 + 1] & 15]
        self.assertEqual(place, [(column - 1) * 18.0, ((row - 1) * 16 + 13) * 2.0, 18.0, 4.0,
                                 "rgb({}, {}, {})".format(*foreground)])
        timers = self.browser.execute_script("return window.timersAsked;")
        self.assertBlinks("cursor", 16 / 70)
        self.assertBlinks("cursor", 16 / 70)
        self.assertEqual(self.browser.execute_script("return window.timersAsked;"), timers,
                         "the page's script ran for the blink")

    def test_blinking_text_blinks_on_its_own_layer(self):
        self.open_page()
        self.wait_for_pause()
        cells = bytearray(4000)
        cells[0], cells[1] = 0xDB, 0x9E  # a full block, blinking yellow on blue
        cells[2], cells[3] = 0xDB, 0x1E  # the same, steady
        self.browser.execute_script(
            "Module.careerPage.showFrame(new Uint8Array(arguments[0]), 0, 0, 0);", list(cells))
        pixels = self.browser.execute_script("""
            const at = (id, x) => [...document.getElementById(id).getContext('2d')
                                     .getImageData(x, 8, 1, 1).data];
            return [at('screen', 4), at('blinking-text', 4), at('screen', 13),
                    at('blinking-text', 13)];""")
        palette = screens.TABLES.palette
        self.assertEqual(pixels, [[*palette[1], 255], [*palette[14], 255], [*palette[14], 255],
                                  [0, 0, 0, 0]])
        self.assertBlinks("blinking-text", 32 / 70)
        # With nothing blinking the layer's animation stops: its steps would still cost frames.
        cells[1] = 0x1E
        self.browser.execute_script(
            "Module.careerPage.showFrame(new Uint8Array(arguments[0]), 0, 0, 0);", list(cells))
        self.assertEqual(self.browser.execute_script(
            "return getComputedStyle(document.getElementById('blinking-text')).animationName;"),
            "none")
