"""Starting: the screen area says the page is loading, and where the program cannot start, one
plain sentence says why, in the reader's words, with a link to reload, and the text is there."""
import glob
import json
import os
import threading

from selenium.webdriver.common.by import By

import driver
from driver import PageTest, wait_until
from site_harness import PolicyHandler, start_chromium
from site_harness import whole_text_of

SENTENCE_START = "The interactive version could not start because "
# Words of the loader and the browser that must never reach the page.
DEVELOPER_WORDS = ("Aborted", "RuntimeError", "ASSERTIONS", "Failed to fetch", "TypeError",
                   "undefined", "null", "wasm failed", "HTTP ")


class Starting(PageTest):
    def test_screen_area_says_it_is_loading_until_the_program_starts(self):
        release = threading.Event()
        self.addCleanup(release.set)

        def hold_the_program(path):
            if path.endswith(".wasm"):
                release.wait(60)
            return None

        server = self.serve(self.site, fault_for=hold_the_program)
        self.open_page(server)
        message = wait_until(lambda: self.browser.find_element(By.ID, "screen-message").text,
                             "a message in the screen's place")
        self.assertEqual(message, "The interactive version is loading\u2026")
        self.assertTrue(self.browser.find_element(By.ID, "resume-text").is_displayed())
        self.assertEqual(self.state(), "loading")
        release.set()
        self.assertEqual(self.wait_for_pause(), "waiting")
        self.assertFalse(self.browser.find_element(By.ID, "screen-message").is_displayed())


class CannotStart(PageTest):
    """Each way the program can fail to start, each on a site of its own."""

    def broken_site(self, name, change):
        site = self.site_copy(name)
        change(site)
        return site

    def only(self, site, pattern):
        [path] = glob.glob(os.path.join(site, pattern))
        return path

    def assertCannotStart(self, server, reason, console_may_hold=("",), before_load=None):
        if before_load:
            before_load()
        self.open_page(server, console_may_hold=console_may_hold)
        message = self.browser.find_element(By.ID, "screen-message")
        wait_until(lambda: message.text.startswith(SENTENCE_START),
                   f"the cannot-start sentence (the screen area says {message.text!r})")
        self.assertIn(reason, message.text)
        self.assertTrue(message.text.endswith("; the resume is below as text. Reload"),
                        message.text)
        for words in DEVELOPER_WORDS:
            self.assertNotIn(words, message.text)
        reload = message.find_element(By.LINK_TEXT, "Reload")
        self.assertEqual(reload.get_attribute("href"), server.url)
        for hidden in ("#screen", "#keys", "#turn-hint", "#key-hint"):
            box = self.element_box(hidden)
            self.assertFalse(box and box["shown"], hidden)
        lines = self.browser.find_element(By.CSS_SELECTOR, "#resume-text pre").text.split("\n")
        self.assertEqual([line.rstrip() for line in lines], whole_text_of(self.sample_dir))
        self.assertNoAxeViolations(reason)
        return message.text

    def test_without_script(self):
        browser = start_chromium(driver.ARGS.chromium, driver.ARGS.chromedriver,
                                 os.path.join(self.scratch, "no-script-profile"),
                                 flags=["--blink-settings=scriptEnabled=false"])
        self.addCleanup(browser.quit)
        browser.get(self.server.url)
        # WebDriver reads text through script of its own, which takes a <noscript> for unseen
        # even where the browser shows it; the page is asked as the browser lays it out.
        shown = browser.execute_script("""
            const seen = (id) => {
              const e = document.getElementById(id);
              return e.getBoundingClientRect().height > 0 &&
                     getComputedStyle(e).visibility === 'visible';
            };
            const message = document.querySelector('#screen-message noscript');
            return [message.textContent, message.getBoundingClientRect().height > 0,
                    seen('resume-text'), seen('screen'), seen('keys')];""")
        self.assertEqual(" ".join(shown[0].split()),
                         SENTENCE_START + "this browser is not running scripts; the resume is "
                         "below as text.")
        self.assertEqual(shown[1:], [True, True, False, False])

    def test_without_webassembly(self):
        script = self.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                              {"source": "delete globalThis.WebAssembly;"})
        self.addCleanup(self.browser.execute_cdp_cmd, "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]})
        self.assertCannotStart(self.server, "this browser does not run WebAssembly")

    def test_loader_missing(self):
        site = self.broken_site("no-loader",
                                lambda site: os.remove(self.only(site, "career-reader.*.js")))
        loader = os.path.basename(self.only(self.site, "career-reader.*.js"))
        self.assertCannotStart(self.serve(site), f"its file {loader} is missing from this site")

    def test_loader_missing_on_a_phone(self):
        self.emulate(390, 844, mobile=True, touch=True)
        self.test_loader_missing()

    def test_loader_truncated(self):
        def truncate(site):
            path = self.only(site, "career-reader.*.js")
            with open(path, "rb+") as loader:
                loader.truncate(os.path.getsize(path) // 2)

        site = self.broken_site("truncated-loader", truncate)
        loader = os.path.basename(self.only(site, "career-reader.*.js"))
        self.assertCannotStart(self.serve(site), f"its file {loader} is damaged or incomplete")

    def test_loader_of_the_wrong_type_under_nosniff(self):
        loader = os.path.basename(self.only(self.site, "career-reader.*.js"))
        server = self.serve(self.site, fault_for=lambda path: "text/plain"
                            if path.endswith(loader) else None)
        self.assertCannotStart(server, f"this site sends its file {loader} as the wrong type")

    def test_program_missing(self):
        site = self.broken_site("no-program",
                                lambda site: os.remove(self.only(site, "career-reader.*.wasm")))
        program = os.path.basename(self.only(self.site, "career-reader.*.wasm"))
        self.assertCannotStart(self.serve(site), f"its file {program} is missing from this site")

    def test_program_damaged(self):
        def damage(site):
            with open(self.only(site, "career-reader.*.wasm"), "wb") as program:
                program.write(b"\0asm\1\0\0\0this is no program")

        site = self.broken_site("damaged-program", damage)
        program = os.path.basename(self.only(site, "career-reader.*.wasm"))
        self.assertCannotStart(self.serve(site), f"its file {program} is damaged or incomplete")

    def test_connection_lost_while_the_program_loads(self):
        server = self.serve(self.site, fault_for=lambda path: "drop"
                            if path.endswith(".wasm") else None)
        self.assertCannotStart(server, "the connection was lost while it loaded")

    def test_connection_lost_while_the_list_of_files_loads_on_a_phone(self):
        self.emulate(390, 844, mobile=True, touch=True)
        server = self.serve(self.site, fault_for=lambda path: "drop"
                            if path.endswith("resume.json") else None)
        self.assertCannotStart(server, "the connection was lost while it loaded")

    def test_list_of_files_missing(self):
        site = self.broken_site("no-manifest",
                                lambda site: os.remove(os.path.join(site, "resume.json")))
        self.assertCannotStart(self.serve(site), "its file resume.json is missing from this site")

    def test_list_of_files_damaged(self):
        def damage(site):
            with open(os.path.join(site, "resume.json"), "w", encoding="utf-8") as manifest:
                json.dump({"files": ["../asc$.dat"]}, manifest)

        site = self.broken_site("damaged-manifest", damage)
        self.assertCannotStart(self.serve(site), "its file resume.json is damaged or incomplete")

    def test_font_missing(self):
        site = self.broken_site("no-font",
                                lambda site: os.remove(os.path.join(site, "vga-9x16.png")))
        self.assertCannotStart(self.serve(site), "its file vga-9x16.png is missing from this site")


class IndexForMissingFiles(PolicyHandler):
    """A host that answers a file it does not have with its index.html and status 200."""

    def send_head(self):
        if not os.path.exists(self.translate_path(self.path)):
            self.path = "/index.html"
        return super().send_head()


class Problems(PageTest):
    """Resume files missing from a site made from the sample."""

    def site_without(self, name, in_manifest, handler_class=None):
        """A site of the sample without its file `name` (matched without regard to case, as
        the publisher may write names in either), listed in the manifest or not, served by
        `handler_class` (a host of another kind) or the plain server."""
        site = self.site_copy(f"without-{name}-{in_manifest}")
        manifest_path = os.path.join(site, "resume.json")
        with open(manifest_path, encoding="utf-8") as manifest:
            files = json.load(manifest)["files"]
        written = next(f for f in files if f.lower() == name.lower())
        os.remove(os.path.join(site, written))
        if not in_manifest:
            with open(manifest_path, "w", encoding="utf-8") as manifest:
                json.dump({"files": [f for f in files if f != written]}, manifest)
        return self.serve(site, handler_class=handler_class)

    def directory_without(self, name):
        directory = os.path.join(self.scratch, f"directory-without-{name}")
        os.makedirs(directory)
        for entry in os.listdir(self.sample_dir):
            if entry != name:
                with open(os.path.join(self.sample_dir, entry), "rb") as source, \
                        open(os.path.join(directory, entry), "wb") as copy:
                    copy.write(source.read())
        return directory

    def test_file_the_site_lacks_is_error_53_at_its_section(self):
        # The menus work; choosing Education reports the file as the PC does, whether the site
        # says it has no such file or answers with its own page in the file's place.
        keys = ["Enter", "Enter", "ArrowDown", "ArrowDown", "Enter"]
        reference = self.reference(keys, self.directory_without("resume$.edu"))
        self.assertTrue(reference.ending.startswith("error 53 "), reference.ending)
        for handler in (None, IndexForMissingFiles):
            with self.subTest(handler=handler and handler.__name__):
                # The missing file is asked for, and that is logged; nothing else is.
                self.open_page(self.site_without("resume$.edu", in_manifest=True,
                                                 handler_class=handler),
                               console_may_hold=["resume$.edu", "resume%24.edu"])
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
                self.assertEqual(said[-2:], [report,
                                             self.browser.find_element(By.ID, "ended").text])
                self.doCleanups()

    def test_missing_file_before_the_first_picture_is_the_programs_report(self):
        reference = self.reference([], self.directory_without("resume$.cfg"))
        self.assertTrue(reference.ending.startswith("error 53 "), reference.ending)
        self.open_page(self.site_without("resume$.cfg", in_manifest=False))
        self.assertEqual(self.wait_for_pause(), "ended")
        self.assertEqual(self.hook("status()"), 53)
        message = self.browser.find_element(By.ID, "screen-message")
        self.assertTrue(message.text.startswith(SENTENCE_START + "the program reported: "),
                        message.text)
        self.assertIn(reference.ending.split(" ", 2)[2].rstrip("."), message.text)
        self.assertEqual(self.hook("problem()") + " Reload", message.text)

    def test_missing_file_later_shows_the_report_line_on_the_screen(self):
        keys = ["Enter", "Enter", "ArrowDown", "ArrowDown", "ArrowDown", "Enter", "Enter"]
        reference = self.reference(keys, self.directory_without("resume$.wk3"))
        self.assertTrue(reference.ending.startswith("error 53 "), reference.ending)
        self.open_page(self.site_without("resume$.wk3", in_manifest=False))
        self.wait_for_pause()
        for key in keys:
            self.press(key)
            if self.wait_for_pause() == "ended":
                break
        self.assertEqual(self.state(), "ended")
        self.assertEqual(self.hook("status()"), 53)
        self.assertScreen(reference.screens[-1], "the run-time error's screen")
        self.assertIn(reference.ending.split(" ", 2)[2], self.screen().text())
