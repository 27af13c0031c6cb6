"""Preview: the page as career-publish --serve previews it, the real program under the preview's
own headers, reloading itself when a file of the resume changes."""
import os
import re
import shutil
import signal
import subprocess
import tempfile

import driver
from driver import PAGE_DEADLINE, PageTest, wait_until
from site_harness import POLICY, start_chromium


class PreviewServer:
    """career-publish --serve on a resume, on a free port of 127.0.0.1, its temporary site in
    `scratch`; stopped as a user stops it, with Ctrl-C."""

    def __init__(self, resume, scratch):
        self.process = subprocess.Popen(
            [driver.ARGS.publisher, "--serve", "0", "--web-dir", driver.ARGS.web_dir, resume],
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
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="career-web-")
        cls.sample_dir = os.path.join(driver.ARGS.examples, cls.sample)
        cls.resume = os.path.join(cls.scratch, "cv")
        shutil.copytree(cls.sample_dir, cls.resume)
        cls.server = PreviewServer(cls.resume, cls.scratch)
        cls.browser = start_chromium(driver.ARGS.chromium, driver.ARGS.chromedriver,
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
        wait_until(lambda: self.browser.title == "New Name" and not self.browser.execute_script(
            "return window.beforeTheChange === true;"),
            f"the page reloads with the new name (its title: {self.browser.title!r})")
        self.assertEqual(self.wait_for_pause(), "waiting", "the program starts again")
