"""What the web tests, the web benchmark and the README's screenshot share: a site published by
career-publish, a server on 127.0.0.1 that sends the page's policy (and, for the tests, can
misbehave for one file as a broken host or a lost connection would), and a fresh headless
Chromium."""
import functools
import gzip
import http.server
import io
import os
import subprocess
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'"


def whole_text_of(directory):
    """asc$.dat's lines as a reader reads them, in whichever encoding the file is."""
    name = next(n for n in os.listdir(directory) if n.lower() == "asc$.dat")
    with open(os.path.join(directory, name), "rb") as whole:
        data = whole.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp437")
    return [line.rstrip() for line in text.replace("\r\n", "\n").rstrip("\n\x1a").split("\n")]


def publish_site(publisher, resume, site):
    """The site of a resume directory, as a job seeker publishes it."""
    subprocess.run([publisher, resume, "-o", site], check=True, capture_output=True, timeout=60)


# What a web host compresses: text of every kind, the program and the icon; not a PNG.
COMPRESSED_TYPES = ("application/wasm", "application/json", "image/svg+xml",
                    "image/vnd.microsoft.icon", "image/x-icon")


class PolicyHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the site under the page's policy (or the one `policy_for` gives a path), with
    nosniff, every answer revalidated. `fault_for` may give a path one of two faults: "drop"
    (the answer cut off half way, as a lost connection) or another content type. With
    `compress`, answers are gzipped as a web host sends them to a browser that asks."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".json": "application/json", ".css": "text/css"}

    def __init__(self, *args, policy_for=None, fault_for=None, compress=False, **kwargs):
        self.policy_for = policy_for or (lambda path: POLICY)
        self.fault_for = fault_for or (lambda path: None)
        self.compress = compress
        super().__init__(*args, **kwargs)

    def send_head(self):
        if not self.compress or "gzip" not in self.headers.get("Accept-Encoding", ""):
            return super().send_head()
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the directory's own address
            path = os.path.join(path, "index.html")
        kind = self.guess_type(path)
        if not os.path.isfile(path) or not (kind.startswith("text/") or kind in COMPRESSED_TYPES):
            return super().send_head()
        with open(path, "rb") as source:
            body = gzip.compress(source.read(), compresslevel=9, mtime=0)
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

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

    def __init__(self, root, policy_for=None, fault_for=None, handler_class=None, compress=False):
        handler = functools.partial(handler_class or PolicyHandler, directory=root,
                                    policy_for=policy_for, fault_for=fault_for, compress=compress)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


def chromium_flags(profile):
    """Headless Chromium with a new profile and nothing reaching for the network; the sandbox is
    given up only where it cannot start, as root."""
    flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


def start_chromium(chromium, chromedriver, profile, window_size="1000,800", flags=()):
    """Chromium as chromium_flags() starts it, driven through WebDriver, in a window of its own
    size at scale 1. `flags`: more of Chromium's own."""
    options = webdriver.ChromeOptions()
    if chromium:
        options.binary_location = chromium
    for flag in (*chromium_flags(profile), f"--window-size={window_size}",
                 "--force-device-scale-factor=1", *flags):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(executable_path=chromedriver), options=options)
