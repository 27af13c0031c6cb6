"""The web tests' driver: a headless Chromium for each test class and a site served for it, the
page's testing hook (window.careerReader), keys typed as real key events, waits on conditions
with a generous deadline, viewports and touch by emulation, and axe-core's findings."""
import os
import shutil
import tempfile
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys as WebKeys

from screens import Reference, Screen
from site_harness import SiteServer, publish_site, start_chromium

# Long enough for a loaded machine; a condition that holds returns at once.
PAGE_DEADLINE = 30.0
POLL_SECONDS = 0.02

# The page's key names as WebDriver types them.
WEBDRIVER_KEYS = {
    "ArrowUp": WebKeys.ARROW_UP, "ArrowDown": WebKeys.ARROW_DOWN, "ArrowLeft": WebKeys.ARROW_LEFT,
    "ArrowRight": WebKeys.ARROW_RIGHT, "PageUp": WebKeys.PAGE_UP, "PageDown": WebKeys.PAGE_DOWN,
    "Home": WebKeys.HOME, "End": WebKeys.END, "Enter": WebKeys.ENTER, "Escape": WebKeys.ESCAPE,
    **{f"F{n}": getattr(WebKeys, f"F{n}") for n in range(1, 11)},
}

ARGS = None  # the runner's arguments, set once by run_web_tests.main


def wait_until(condition, what, deadline=PAGE_DEADLINE):
    """The condition's first true value, polled until the deadline; fails naming `what`."""
    end = time.monotonic() + deadline
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"within {deadline:.0f} s: {what}")
        time.sleep(POLL_SECONDS)


class PageTest(unittest.TestCase):
    """A browser and a served site of a sample for the class; a fresh page for each test."""

    sample = "sample"

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="career-web-")
        cls.sample_dir = os.path.join(ARGS.examples, cls.sample)
        cls.site = os.path.join(cls.scratch, "site")
        publish_site(ARGS.publisher, cls.sample_dir, cls.site)
        cls.server = SiteServer(cls.site)
        cls.browser = start_chromium(ARGS.chromium, ARGS.chromedriver,
                                     os.path.join(cls.scratch, "profile"))

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    # -- sites

    def site_copy(self, name):
        """A new published site of the class's sample, to change for one test."""
        site = os.path.join(tempfile.mkdtemp(prefix=f"{name}-", dir=self.scratch), "site")
        publish_site(ARGS.publisher, self.sample_dir, site)
        return site

    def serve(self, site, fault_for=None, handler_class=None):
        server = SiteServer(site, fault_for=fault_for, handler_class=handler_class)
        self.addCleanup(server.stop)
        return server

    def reference(self, keys, directory=None):
        return Reference(ARGS.reference, directory or self.sample_dir, keys)

    # -- the page

    def open_page(self, server=None, console_may_hold=()):
        """Opens the site's page; at the test's end its console must hold no error but those
        matching one of `console_may_hold`."""
        self.browser.get_log("browser")  # what earlier pages logged is theirs
        self.browser.get((server or self.server).url)
        self.addCleanup(self.check_console, console_may_hold)

    def check_console(self, may_hold):
        """No error in the console but those the test expects: no file the page names missing,
        its icon included."""
        errors = [entry["message"] for entry in self.browser.get_log("browser")
                  if entry["level"] == "SEVERE"
                  and not any(allowed in entry["message"] for allowed in may_hold)]
        self.assertEqual(errors, [])

    def hook(self, call):
        return self.browser.execute_script(
            f"return window.careerReader ? window.careerReader.{call} : null;")

    def state(self):
        return self.hook("state()")

    def wait_for_pause(self):
        """Until the program waits for a key or has ended; the state it stopped in."""
        return wait_until(lambda: self.state() in ("waiting", "ended") and self.state(),
                          f"the page waits for a key (its state: {self.state()!r})")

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
        ActionChains(self.browser).send_keys(*(WEBDRIVER_KEYS.get(name, name)
                                               for name in names)).perform()

    def press_at_once(self, *names):
        """Hands the page the keys as key events all in one task, before the program can take
        the first: they wait in the page's queue, in the order typed."""
        self.browser.execute_script("""
            for (const key of arguments[0]) {
              window.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true,
                                                                 cancelable: true}));
            }""", list(names))

    def assertScreen(self, expected, message=""):
        actual = self.screen()
        if actual != expected:
            self.fail(f"{message}\npage shows:\n{actual.describe()}\n\nprogram shows:\n"
                      f"{expected.describe()}")

    def walk(self, keys, directory=None, page_names=None, each_step=None):
        """Opens the page and types `keys` one at a time, each at a wait, comparing every
        screen with the program's own run; returns the reference. `page_names` names the keys
        the reference takes by another name (a keypad digit is the digit); `each_step(step)` is
        called at each wait, from the first screen (step 0) on."""
        names = [(page_names or {}).get(key, key) for key in keys]
        reference = self.reference(names, directory)
        self.open_page()
        self.assertEqual(self.wait_for_pause(), "waiting", "at the first wait")
        self.assertScreen(reference.screens[0], "the first screen")
        if each_step:
            each_step(0)
        for step, key in enumerate(keys, start=1):
            self.press(key)
            state = self.wait_for_pause()
            self.assertScreen(reference.screens[step], f"after key {step} ({key})")
            if each_step:
                each_step(step)
            if state == "ended":
                self.assertEqual(step, len(keys), "the page ended before its keys did")
        return reference

    def record_keys_taken(self):
        """From now on the page keeps the name of each key the program takes from its queue;
        keys_taken() gives them."""
        self.browser.execute_script("""
            const page = Module.careerPage;
            const take = page.nextKeyName.bind(page);
            window.keysTaken = [];
            page.nextKeyName = () => {
              const name = take();
              if (name !== '') window.keysTaken.push(name);
              return name;
            };""")

    def keys_taken(self):
        return self.browser.execute_script("return window.keysTaken;")

    # -- the page around the screen

    def element_box(self, selector):
        return self.browser.execute_script(
            "const e = document.querySelector(arguments[0]);"
            "if (!e) return null; const r = e.getBoundingClientRect();"
            "return {left: r.left, right: r.right, top: r.top, bottom: r.bottom,"
            " width: r.width, height: r.height,"
            " shown: r.width > 0 && getComputedStyle(e).visibility === 'visible'};", selector)

    def emulate(self, width, height, mobile=False, touch=False):
        """The page's window as a device of that size (in CSS pixels), until the test ends."""
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile,
            "screenOrientation": {"type": "portraitPrimary" if height >= width else
                                  "landscapePrimary", "angle": 0 if height >= width else 90}})
        self.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                     {"enabled": touch, "maxTouchPoints": 1})
        self.addCleanup(self.browser.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})
        self.addCleanup(self.browser.execute_cdp_cmd, "Emulation.setTouchEmulationEnabled",
                        {"enabled": False})

    def assertNoAxeViolations(self, where):
        """axe-core (the pinned version the tests install) finds nothing on the page."""
        with open(ARGS.axe, encoding="utf-8") as source:
            self.browser.execute_script(source.read())
        violations = self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document, {resultTypes: ['violations']}).then(
                (results) => done(results.violations.map((v) =>
                    v.id + ' (' + v.impact + '): ' + v.nodes.map((n) => n.target.join(' '))
                        .join(', '))),
                (error) => done(['axe failed: ' + error]));""")
        self.assertEqual(violations, [], f"axe-core at {where}")
