"""What the browser tests, the browser benchmark and the README's screenshot share: a site
assembled as career-publish writes it, a server on 127.0.0.1 that sends the page's policy, and a
fresh headless Chromium."""
import functools
import html
import http.server
import json
import os
import shutil
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'"
BROWSER_FILES = ("career-reader.js", "career-reader.wasm", "career-reader.css", "vga-9x16.png",
                 "font-LICENSE.txt")


def fill_template(template, title, resume_text, script, wasm):
    escaped = html.escape(resume_text, quote=False)
    return (template.replace("{{TITLE}}", html.escape(title, quote=False))
            .replace("{{RESUME_TEXT}}", escaped).replace("{{SCRIPT}}", script)
            .replace("{{WASM}}", wasm).replace("{{RELOAD}}", ""))


def assemble_site(web_dir, resume, site):
    """The site as the publisher writes it, for a resume directory already in code page 437 with
    DOS line ends: the browser files, the page filled in, the manifest and the files."""
    os.makedirs(site, exist_ok=True)
    for name in BROWSER_FILES:
        shutil.copy(os.path.join(web_dir, name), site)
    names = sorted(os.listdir(resume))
    for name in names:
        shutil.copy(os.path.join(resume, name), site)
    whole = next((name for name in names if name.lower() == "asc$.dat"), None)
    text = ""
    if whole:
        with open(os.path.join(resume, whole), "rb") as data:
            text = data.read().decode("cp437").replace("\r\n", "\n")
    with open(os.path.join(web_dir, "index.html"), encoding="utf-8") as template:
        page = fill_template(template.read(), "Resume", text, "career-reader.js",
                             "career-reader.wasm")
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as out:
        out.write(page)
    with open(os.path.join(site, "resume.json"), "w", encoding="utf-8") as out:
        json.dump({"files": names}, out)


class PolicyHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the site under the page's policy (or the one `policy_for` gives a path); every
    answer revalidated."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".json": "application/json", ".css": "text/css"}

    def __init__(self, *args, policy_for=None, **kwargs):
        self.policy_for = policy_for or (lambda path: POLICY)
        super().__init__(*args, **kwargs)

    def end_headers(self):
        self.send_header("Content-Security-Policy", self.policy_for(self.path))
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


class SiteServer:
    """A directory served on 127.0.0.1 on a port of its own, until stop()."""

    def __init__(self, root, policy_for=None, handler_class=None):
        handler = functools.partial(handler_class or PolicyHandler, directory=root,
                                    policy_for=policy_for)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


def start_chromium(chromium, chromedriver, profile, window_size="1000,800"):
    """Headless Chromium with a new profile and nothing reaching for the network; the sandbox is
    given up only where it cannot start, as root."""
    options = webdriver.ChromeOptions()
    if chromium:
        options.binary_location = chromium
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
                 f"--window-size={window_size}", "--force-device-scale-factor=1"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(executable_path=chromedriver), options=options)
