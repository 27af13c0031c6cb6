"""What the web tests, the web benchmark and the README's screenshot share: a site published by
career-publish, a server on 127.0.0.1 that sends the page's policy (and, for the tests, can
misbehave for one file as a broken host or a lost connection would), and a fresh headless
Chromium."""
import functools
import http.server
import os
import subprocess
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'"


def publish_site(publisher, resume, site):
    """The site of a resume directory, as a job seeker publishes it."""
    subprocess.run([publisher, resume, "-o", site], check=True, capture_output=True, timeout=60)


class PolicyHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the site under the page's policy (or the one `policy_for` gives a path), with
    nosniff, every answer revalidated. `fault_for` may give a path one of two faults: "drop"
    (the answer cut off half way, as a lost connection) or another content type."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".json": "application/json", ".css": "text/css"}

    def __init__(self, *args, policy_for=None, fault_for=None, **kwargs):
        self.policy_for = policy_for or (lambda path: POLICY)
        self.fault_for = fault_for or (lambda path: None)
        super().__init__(*args, **kwargs)

    def guess_type(self, path):
        fault = self.fault_for(self.path)
        if fault and fault != "drop":
            return fault
        return super().guess_type(path)

    def end_headers(self):
        self.send_header("Content-Security-Policy", self.policy_for(self.path))
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def copyfile(self, source, destination):
        if self.fault_for(self.path) != "drop":
            return super().copyfile(source, destination)
        whole = source.read()
        destination.write(whole[:len(whole) // 2])
        destination.flush()
        self.close_connection = True
        self.connection.shutdown(2)
        return None

    def log_message(self, *args):
        pass


class SiteServer:
    """A directory served on 127.0.0.1 on a port of its own, until stop(); by PolicyHandler or
    `handler_class`, a host of another kind made from it."""

    def __init__(self, root, policy_for=None, fault_for=None, handler_class=None):
        handler = functools.partial(handler_class or PolicyHandler, directory=root,
                                    policy_for=policy_for, fault_for=fault_for)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


def start_chromium(chromium, chromedriver, profile, window_size="1000,800", flags=()):
    """Headless Chromium with a new profile and nothing reaching for the network; the sandbox is
    given up only where it cannot start, as root. `flags`: more of Chromium's own."""
    options = webdriver.ChromeOptions()
    if chromium:
        options.binary_location = chromium
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
                 f"--window-size={window_size}", "--force-device-scale-factor=1", *flags):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(executable_path=chromedriver), options=options)
