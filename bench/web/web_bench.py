#!/usr/bin/python3
"""Career Reader's page beside a plain JSON Resume page of the same resume, a terminal in the
browser (the page of @xterm/xterm showing the program's own terminal output) and a blank page
with a canvas, each served by a real HTTP server on 127.0.0.1 and opened in headless Chromium,
all in one run: what the first visit transfers, the time to the first line of the resume and to
the first frame, Lighthouse's four scores on a phone and a desktop, CPU while waiting for a key
(the cursor blinking, and the tab hidden), key-to-frame latency, the pace of a growing window,
and memory.

    web_bench.py --site DIR --jsonresume DIR --resume DIR --xterm DIR --career-reader EXE
                 --lighthouse CLI [--node EXE] [--chromium EXE] [--chromedriver EXE]
                 [--json OUT] [--smoke]

--site is the site career-publish wrote for the resume directory --resume, --jsonresume the
JSON Resume page rendered from the same JSON Resume document (its index.html), --xterm the
installed @xterm/xterm package (its lib/xterm.js and css/xterm.css), --career-reader the
terminal program whose output the peer's page shows, --lighthouse the Lighthouse command line
(cli/index.js of the installed package), run with --node.
"""
import argparse
import base64
import gzip
import html.parser
import json
import os
import platform
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

import terminal_capture

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "tests", "web"))
from site_harness import (  # noqa: E402
    POLICY, SiteServer, chromium_flags, start_chromium, whole_text_of)

# The terminal draws its colours through style elements of its own making, which the policy
# above refuses (the screen stays black): the peer is served with the one relaxation it needs,
# and once under the policy itself (peer-strict/) to count what is refused.
PEER_POLICY = POLICY + " 'unsafe-inline'"
# The JSON Resume theme writes its style sheet and a script into the page itself.
JSONRESUME_POLICY = ("default-src 'self'; script-src 'self' 'unsafe-inline'; "
                     "style-src 'self' 'unsafe-inline'")
HERE = os.path.dirname(os.path.abspath(__file__))
PAUSE_MS = 1000.0  # the program's own pause before its first picture
# The emulated adapter's frame in colour: 262 scan lines of 63.7 us.
FRAME_MS = 262 * 63.7 / 1000.0
DEADLINE = 30.0

# Injected before any script of the page (CDP, so the page's policy does not apply to it): the
# time of every canvas draw with a digest of the screen it drew, the time of every key, and on
# demand a digest of the screen at every animation frame; the paint timing of the page's first
# contentful and largest contentful paint; every change of the tab's visibility; and the
# element timing of any element whose own text holds the resume's first line (FIRST_LINE),
# marked for it as the parser or a script puts the text in, before it can be painted.
INSTRUMENT = r"""
(() => {
  const bench = { draws: [], keys: [], frames: [], pictures: [], sampling: false, keep: false,
                  firstLine: [], paints: {}, lcp: null, visibility: [], callbacks: [] };
  Object.defineProperty(window, '__bench', { value: bench });
  // The page's own timer and animation frame callbacks, by the time each ran (the benchmark's
  // animation frames below are not among them).
  const animationFrame = window.requestAnimationFrame.bind(window);
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const original = window[name];
    window[name] = function (callback, ...rest) {
      if (typeof callback !== 'function') return original.call(this, callback, ...rest);
      return original.call(this, function (...args) {
        bench.callbacks.push(performance.now());
        return callback.apply(this, args);
      }, ...rest);
    };
  }
  const wanted = FIRST_LINE;
  // The nearest element whose text holds the whole line (a terminal splits a line into runs
  // of one colour, and its cursor into a run of its own), a few levels up at most.
  const mark = (node) => {
    if (node.nodeType === Node.TEXT_NODE) {
      let element = node.parentElement;
      for (let level = 0; element && level < 4; ++level, element = element.parentElement) {
        if (element.textContent.replace(/\s+/g, ' ').includes(wanted)) {
          if (!element.hasAttribute('elementtiming')) {
            element.setAttribute('elementtiming', 'first-line');
          }
          return;
        }
      }
    } else if (node.nodeType === Node.ELEMENT_NODE || node.nodeType === Node.DOCUMENT_NODE) {
      node.childNodes.forEach(mark);
    }
  };
  new MutationObserver((records) => records.forEach((record) => {
    if (record.type === 'characterData') mark(record.target);
    record.addedNodes.forEach(mark);
  })).observe(document, { childList: true, subtree: true, characterData: true });
  const observe = (type, take) => {
    try {
      new PerformanceObserver((list) => list.getEntries().forEach(take))
        .observe({ type, buffered: true });
    } catch (error) {
      bench.unobserved = (bench.unobserved || []).concat(type);
    }
  };
  observe('element', (entry) => {
    if (entry.identifier !== 'first-line') return;
    const box = entry.intersectionRect;
    bench.firstLine.push([entry.renderTime || entry.startTime, box.width, box.height,
                          entry.element ? entry.element.tagName : '']);
  });
  observe('paint', (entry) => { bench.paints[entry.name] = entry.startTime; });
  observe('largest-contentful-paint', (entry) => { bench.lcp = entry.renderTime || entry.startTime; });
  document.addEventListener('visibilitychange',
                            () => bench.visibility.push([performance.now(), document.visibilityState]));
  const digest = () => {
    if (!window.careerReader) return 0;
    const cells = window.careerReader.cells();
    let h = 0;
    for (let i = 0; i < cells.length; ++i) h = (Math.imul(h, 31) + cells[i]) | 0;
    return h;
  };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    bench.draws.push([performance.now(), digest()]);
    if (bench.keep) bench.pictures.push(window.careerReader.cells());
    return put.apply(this, args);
  };
  window.addEventListener('keydown', (event) => bench.keys.push(event.timeStamp), true);
  bench.sample = (on) => {
    bench.sampling = on;
    const tick = (time) => {
      if (!bench.sampling) return;
      bench.frames.push([time, digest()]);
      animationFrame(tick);
    };
    if (on) animationFrame(tick);
  };
})();
"""

KEYS = {
    "Enter": {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "text": "\r"},
    "ArrowDown": {"key": "ArrowDown", "code": "ArrowDown", "windowsVirtualKeyCode": 40},
    "ArrowUp": {"key": "ArrowUp", "code": "ArrowUp", "windowsVirtualKeyCode": 38},
    "Escape": {"key": "Escape", "code": "Escape", "windowsVirtualKeyCode": 27},
}

ARGS = None


# ----------------------------------------------------------------------------------------
# The pages and their server


class OffSiteLinks(html.parser.HTMLParser):
    """Where a page's <link> elements to other hosts start, and their lengths."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.spans = []

    def handle_starttag(self, tag, attrs):
        href = dict(attrs).get("href") or ""
        if tag == "link" and re.match(r"(https?:)?//", href):
            self.spans.append((self.getpos(), len(self.get_starttag_text())))

    handle_startendtag = handle_starttag


def without_off_site_links(page):
    """The page with its links to other hosts (the theme's web font service) left out, so that
    it loads from the loopback alone, as every other page here does; and how many went."""
    finder = OffSiteLinks()
    finder.feed(page)
    starts = [0]
    for line in page.splitlines(keepends=True):
        starts.append(starts[-1] + len(line))
    for (line, column), length in reversed(finder.spans):
        at = starts[line - 1] + column
        page = page[:at] + page[at + length:]
    return page, len(finder.spans)


def first_line(resume):
    """The resume's first line as every page shows it: the first line of asc$.dat with text."""
    return next(line.strip() for line in whole_text_of(resume) if line.strip())


def make_pages(root):
    """The four pages under root: career/ (the published site), jsonresume/, peer/ and blank/;
    the peer's screens' sizes, the terminal's version, and how many off-site links the JSON
    Resume page lost."""
    shutil.copytree(ARGS.site, os.path.join(root, "career"))
    os.makedirs(os.path.join(root, "jsonresume"))
    with open(os.path.join(ARGS.jsonresume, "index.html"), encoding="utf-8") as source:
        page, off_site = without_off_site_links(source.read())
    with open(os.path.join(root, "jsonresume", "index.html"), "w", encoding="utf-8") as out:
        out.write(page)
    peer = os.path.join(root, "peer")
    shutil.copytree(os.path.join(HERE, "peer"), peer)
    shutil.copy(os.path.join(ARGS.xterm, "lib", "xterm.js"), peer)
    shutil.copy(os.path.join(ARGS.xterm, "css", "xterm.css"), peer)
    screens = terminal_capture.capture(ARGS.career_reader, ARGS.resume)
    encoded = {name: base64.b64encode(data).decode("ascii") for name, data in screens.items()}
    with open(os.path.join(peer, "screens.js"), "w", encoding="ascii") as out:
        out.write("// Career Reader's own terminal output, captured by the benchmark.\n")
        out.write("window.benchScreens = " + json.dumps(encoded, indent=1) + ";\n")
    os.symlink("peer", os.path.join(root, "peer-strict"))
    shutil.copytree(os.path.join(HERE, "blank"), os.path.join(root, "blank"))
    with open(os.path.join(ARGS.xterm, "package.json"), encoding="utf-8") as package:
        return ({name: len(data) for name, data in screens.items()},
                json.load(package)["version"], off_site)


def policy_for(path):
    """The terminal page gets the one relaxation it cannot start without; the JSON Resume page
    the inline script and styles its theme writes."""
    if path.startswith("/peer/"):
        return PEER_POLICY
    if path.startswith("/jsonresume/"):
        return JSONRESUME_POLICY
    return POLICY


class Browser:
    """A fresh headless Chromium with a new profile, the instrument in every document."""

    def __init__(self, scratch, line):
        self.profile = tempfile.mkdtemp(prefix="profile-", dir=scratch)
        self.driver = start_chromium(ARGS.chromium, ARGS.chromedriver, self.profile)
        self.cdp("Page.enable")
        self.cdp("Page.addScriptToEvaluateOnNewDocument",
                 source=INSTRUMENT.replace("FIRST_LINE", json.dumps(line)))
        self.focus(True)
        self.cdp("Network.enable")
        self.cdp("Network.setCacheDisabled", cacheDisabled=True)  # every load a first visit
        self.cdp("Performance.enable", timeDomain="threadTicks")

    def focus(self, on):
        """A reader's tab in front has the focus, which is when a terminal blinks its cursor;
        a headless window has none of its own."""
        self.cdp("Emulation.setFocusEmulationEnabled", enabled=on)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def js(self, script):
        return self.driver.execute_script(script)

    def open(self, url):
        self.driver.get("about:blank")
        self.driver.get_log("browser")
        self.renderer = None
        self.driver.get(url)

    def until(self, script, what):
        deadline = time.monotonic() + DEADLINE
        while time.monotonic() < deadline:
            value = self.js(script)
            if value:
                return value
            time.sleep(0.01)
        raise RuntimeError(f"the page never {what}")

    def press(self, name):
        key = KEYS[name]
        self.cdp("Input.dispatchKeyEvent", type="keyDown" if "text" in key else "rawKeyDown",
                 **key)
        self.cdp("Input.dispatchKeyEvent", type="keyUp",
                 **{k: v for k, v in key.items() if k != "text"})

    def metrics(self):
        return {m["name"]: m["value"] for m in self.cdp("Performance.getMetrics")["metrics"]}

    def errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE" and "favicon.ico" not in entry["message"]]

    def processes(self):
        """Chromium's processes: pid -> (kind, CPU seconds, private bytes)."""
        root = self.driver.service.process.pid
        children = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat", encoding="ascii", errors="replace") as stat:
                        fields = stat.read().rsplit(")", 1)[1].split()
                    children.setdefault(int(fields[1]), []).append(int(entry))
                except OSError:
                    pass
        found = {}
        todo = list(children.get(root, []))
        ticks = os.sysconf("SC_CLK_TCK")
        while todo:
            pid = todo.pop()
            todo.extend(children.get(pid, []))
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    # Chromium retitles its children: their arguments joined by spaces.
                    arguments = cmdline.read().replace(b"\0", b" ").split()
                with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                private = 0
                with open(f"/proc/{pid}/smaps_rollup", encoding="ascii") as rollup:
                    for line in rollup:
                        if line.startswith(("Private_Clean:", "Private_Dirty:")):
                            private += int(line.split()[1]) * 1024
            except OSError:
                continue
            kind = "browser"
            for argument in arguments:
                if argument.startswith(b"--type="):
                    kind = argument[7:].decode()
            if not arguments or b"chrom" not in os.path.basename(arguments[0]):
                continue
            found[pid] = (kind, (int(fields[11]) + int(fields[12])) / ticks, private)
        return found

    def page_renderer(self):
        """The renderer that runs the page: the one whose CPU time moves while the page keeps
        its thread busy for a moment (Chromium keeps spare renderers beside it)."""
        if self.renderer is None:
            before = self.processes()
            self.js("const end = performance.now() + 300; while (performance.now() < end) {}")
            after = self.processes()
            self.renderer = max((pid for pid in after if after[pid][0] == "renderer" and pid in before),
                                key=lambda pid: after[pid][1] - before[pid][1])
        return self.renderer

    def quit(self):
        self.driver.quit()


# ----------------------------------------------------------------------------------------
# The measurements


def loaded_files(browser, root):
    """Every file the visit loaded, from the page's own resource timing, and its size gzipped
    at level 9 from disk."""
    entries = browser.js("""
      return [performance.getEntriesByType('navigation')[0].name,
              ...performance.getEntriesByType('resource').map((e) => e.name)];""")
    # The image a link preview shows is fetched by the chat or network that shows it, not by
    # the reader's browser: never part of the visit, wherever a page might load it.
    preview = browser.js("""
      const image = document.querySelector('meta[property="og:image"]');
      return image ? new URL(image.content, location.href).pathname : null;""")
    files = []
    for url in entries:
        path = urllib.parse.unquote(urllib.parse.urlparse(url).path)
        if path.endswith("/"):
            path += "index.html"
        if preview and path == urllib.parse.unquote(preview):
            continue
        on_disk = os.path.join(root, path.lstrip("/"))
        if not os.path.isfile(on_disk):  # asked for and not there (the browser's favicon.ico)
            files.append({"file": os.path.basename(path), "bytes": 0, "gzip9": 0, "missing": True})
            continue
        with open(on_disk, "rb") as data:
            raw = data.read()
        files.append({"file": os.path.basename(path), "bytes": len(raw),
                      "gzip9": len(gzip.compress(raw, compresslevel=9, mtime=0))})
    return files


CAREER_READY = "return window.careerReader && window.careerReader.state() === 'waiting';"
PEER_BLINKING = "return document.querySelector('.xterm-cursor-blink') !== null;"
PEER_READY = "return performance.getEntriesByName('written').length > 0 && " \
             "performance.getEntriesByName('rendered').length > 0;"
BLANK_READY = "return performance.getEntriesByName('drawn').length > 0;"


def first_frame_career(browser):
    browser.until(CAREER_READY, "waited for a key")
    draws = browser.js("return window.__bench.draws;")
    resources = browser.js("return performance.getEntriesByType('resource')"
                           ".map((e) => [e.name, e.responseEnd]);")
    wasm_end = max((end for name, end in resources if name.endswith(".wasm")), default=None)
    return {"first_frame_ms": draws[0][0], "beyond_pause_ms": draws[0][0] - PAUSE_MS,
            "startup_screen_ms": draws[-1][0], "loaded_ms": max(e for _, e in resources),
            "wasm_loaded_ms": wasm_end}


def first_frame_peer(browser):
    browser.until(PEER_READY, "rendered")
    written, rendered, resources = browser.js("""
      return [performance.getEntriesByName('written')[0].startTime,
              performance.getEntriesByName('rendered').map((e) => e.startTime),
              performance.getEntriesByType('resource').map((e) => e.responseEnd)];""")
    first = min(t for t in rendered if t >= written)
    return {"first_frame_ms": first, "beyond_pause_ms": first, "startup_screen_ms": first,
            "loaded_ms": max(resources)}


def first_frame_blank(browser):
    browser.until(BLANK_READY, "drew")
    drawn = browser.js("return performance.getEntriesByName('drawn')[0].startTime;")
    return {"first_frame_ms": drawn, "beyond_pause_ms": drawn, "startup_screen_ms": drawn}


JSONRESUME_READY = "return document.readyState === 'complete';"
# An element clipped away to a pixel (text kept for screen readers only) is painted too, but
# not where a reader sees it: the first line counts where it is painted at least this big.
SEEN_PX = 4
# How long after a page is ready its first line may still come.
FIRST_LINE_WAIT = 2.0


def first_frame_jsonresume(browser):
    browser.until(JSONRESUME_READY, "loaded")
    loaded = browser.js("return performance.getEntriesByType('navigation')[0].loadEventEnd;")
    return {"loaded_ms": loaded}


def first_paints(browser):
    """The paint of the resume's first line (element timing), the first contentful and the
    largest contentful paint, each from the start of the navigation; the line is waited for a
    moment after the page is ready, and is None where no element showing it was painted."""
    deadline = time.monotonic() + FIRST_LINE_WAIT
    while True:
        seen = [line for line in browser.js("return window.__bench.firstLine;")
                if line[1] >= SEEN_PX and line[2] >= SEEN_PX]
        if seen or time.monotonic() > deadline:
            break
        time.sleep(0.05)
    paints, lcp = browser.js("return [window.__bench.paints, window.__bench.lcp];")
    return {"first_line_ms": seen[0][0] if seen else None,
            "first_line_element": seen[0][3].lower() if seen else None,
            "fcp_ms": paints.get("first-contentful-paint"), "lcp_ms": lcp}


def idle(browser, seconds, hidden=False):
    """CPU over `seconds` of waiting: the page's main thread (Performance.getMetrics), the
    page's renderer process and all of Chromium's processes (/proc), and how many of the
    page's own timer and animation frame callbacks ran. With `hidden`, the page waits in a
    minimized window (how headless Chromium hides a tab: a tab behind another stays visible
    there), and the visibility the page saw is kept, to show it was hidden all along."""
    renderer = browser.page_renderer()
    time.sleep(2.0)  # what the last key (and the finding of the renderer) started has settled
    if hidden:
        browser.js("window.__bench.visibility = [];")
        browser.focus(False)  # an emulated focus keeps a page visible too
        window = browser.cdp("Browser.getWindowForTarget")
        browser.cdp("Browser.setWindowBounds", windowId=window["windowId"],
                    bounds={"windowState": "minimized"})
        time.sleep(2.0)  # what hiding the page started has settled
    before_metrics, before = browser.metrics(), browser.processes()
    page_start = browser.js("return performance.now();")
    start = time.monotonic()
    time.sleep(seconds)
    after_metrics, after = browser.metrics(), browser.processes()
    page_end = browser.js("return performance.now();")
    wall = time.monotonic() - start
    result = {"seconds": wall, "hidden": hidden}
    if hidden:
        visibility = browser.js("return window.__bench.visibility;")
        browser.cdp("Browser.setWindowBounds", windowId=window["windowId"],
                    bounds={"windowState": "normal"})
        browser.cdp("Browser.setWindowBounds", windowId=window["windowId"],
                    bounds=window["bounds"])
        browser.focus(True)
        result["visibility"] = visibility
        if [state for _, state in visibility] != ["hidden"] or visibility[0][0] > page_start:
            raise RuntimeError(f"the page was not hidden all along: {visibility}")
    callbacks = browser.js(f"return window.__bench.callbacks.filter("
                           f"(t) => t >= {page_start} && t <= {page_end}).length;")
    cpu = {pid: after[pid][1] - before[pid][1] for pid in after if pid in before}
    by_kind = {}
    for pid, seconds_used in cpu.items():
        by_kind[after[pid][0]] = by_kind.get(after[pid][0], 0.0) + seconds_used
    result.update({
        "renderer_percent": 100.0 * cpu.get(renderer, 0.0) / wall,
        "all_percent": 100.0 * sum(cpu.values()) / wall,
        "by_process_percent": {kind: 100.0 * value / wall for kind, value in by_kind.items()},
        "task_percent": 100.0 * (after_metrics["TaskDuration"] - before_metrics["TaskDuration"]) / wall,
        "script_percent": 100.0 * (after_metrics["ScriptDuration"] - before_metrics["ScriptDuration"]) / wall,
        "callbacks_per_second": 1000.0 * callbacks / max(1.0, page_end - page_start),
    })
    return result


def memory(browser, wasm=False):
    metrics = browser.metrics()
    renderer = browser.page_renderer()
    result = {"js_heap_used": metrics["JSHeapUsedSize"], "js_heap_total": metrics["JSHeapTotalSize"],
              "renderer_private": browser.processes()[renderer][2]}
    if wasm:
        result["wasm_memory"] = browser.js(
            "return typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : null;")
    return result


def latency_career(browser, count):
    """Key (the keydown's own time stamp) to the first canvas draw after it, and to the first
    animation frame after that draw, at the main menu: the highlight down and up again."""
    browser.js("window.__bench.sample(true);")
    samples = []
    for i in range(count):
        keys_before = browser.js("return window.__bench.keys.length;")
        draws_before = browser.js("return window.__bench.draws.length;")
        browser.press("ArrowDown" if i % 2 == 0 else "ArrowUp")
        browser.until(f"return window.__bench.draws.length > {draws_before} && "
                      f"window.careerReader.state() === 'waiting';", "drew the key")
        time.sleep(0.05)
        key, draw, frame = browser.js(f"""
          const b = window.__bench;
          const key = b.keys[{keys_before}];
          const draw = b.draws.slice({draws_before}).find((d) => d[0] >= key)[0];
          const frame = b.frames.find((f) => f[0] >= draw);
          return [key, draw, frame ? frame[0] : null];""")
        samples.append({"draw_ms": draw - key, "frame_ms": None if frame is None else frame - key})
        time.sleep(0.1)
    browser.js("window.__bench.sample(false);")
    return samples


def latency_peer(browser, count):
    """Key to the terminal's first render after it has taken the bytes the key brought."""
    browser.js("window.__bench.sample(true);")
    samples = []
    for i in range(count):
        keys_before = browser.js("return window.__bench.keys.length;")
        written_before = browser.js("return performance.getEntriesByName('written').length;")
        browser.press("ArrowDown" if i % 2 == 0 else "ArrowUp")
        browser.until(f"""
          const w = performance.getEntriesByName('written');
          if (w.length <= {written_before}) return false;
          const t = w[w.length - 1].startTime;
          return performance.getEntriesByName('rendered').some((r) => r.startTime >= t);""",
                      "rendered the key")
        time.sleep(0.05)
        key, render, frame = browser.js(f"""
          const b = window.__bench;
          const key = b.keys[{keys_before}];
          const w = performance.getEntriesByName('written');
          const t = w[w.length - 1].startTime;
          const render = performance.getEntriesByName('rendered').map((r) => r.startTime)
                             .find((r) => r >= t);
          // The terminal renders inside an animation frame: the frame that shows it is the one
          // it rendered in.
          const frame = b.frames.filter((f) => f[0] <= render).pop();
          return [key, render, frame ? frame[0] : null];""")
        samples.append({"draw_ms": render - key, "frame_ms": None if frame is None else frame - key})
        time.sleep(0.1)
    browser.js("window.__bench.sample(false);")
    return samples


def growth(browser, key, name):
    """One window grown by `key`: the pictures drawn from the key to the next key wait. Before
    the window grows the menu closes and the program repaints the backdrop, which takes the
    beam's time and changes few cells or none; the window's own growth runs from the first
    picture that shows the window's centre as it ends to the last picture, and is set beside
    the emulated adapter's pace for as many pictures (one a frame). Also the pictures the
    animation frames showed."""
    browser.js("window.__bench.pictures = []; window.__bench.keep = true;")
    draws_before = browser.js("return window.__bench.draws.length;")
    frames_before = browser.js("return window.__bench.frames.length;")
    browser.press(key)
    time.sleep(0.05)
    browser.until(CAREER_READY, f"waited after {name}")
    time.sleep(0.1)
    draws, frames, cells = browser.js(f"""
      window.__bench.keep = false;
      return [window.__bench.draws.slice({draws_before}),
              window.__bench.frames.slice({frames_before}), window.__bench.pictures];""")
    pictures = []
    for (time_ms, picture), screen in zip(draws, cells):
        if not pictures or pictures[-1][1] != picture:
            pictures.append((time_ms, picture, screen))
    last, backdrop = pictures[-1][2], pictures[0][2]
    window = [i // 2 for i in range(0, len(last), 2) if last[i:i + 2] != backdrop[i:i + 2]]
    rows = [cell // 80 for cell in window]
    columns = [cell % 80 for cell in window]
    centre = ((min(rows) + max(rows)) // 2 * 80 + (min(columns) + max(columns)) // 2) * 2
    # The backdrop is one colour; the window's colours reach its centre with its first step.
    start = next(k for k, p in enumerate(pictures) if p[2][centre + 1] != backdrop[centre + 1])
    growing = pictures[start:]
    span = growing[-1][0] - growing[0][0]
    expected = (len(growing) - 1) * FRAME_MS
    drawn = {p[1] for p in growing}
    shown = []
    for time_ms, picture in frames:
        if picture in drawn and (not shown or shown[-1] != picture):
            shown.append(picture)
    steps = [b[0] - a[0] for a, b in zip(growing, growing[1:])]
    return {"window": name, "pictures": len(growing), "pictures_before": start,
            "span_ms": span, "expected_ms": expected, "off_ms": span - expected,
            "key_to_growth_ms": growing[0][0] - pictures[0][0],
            "longest_step_ms": max(steps) if steps else 0.0,
            "steps_ms": [round(step, 1) for step in steps], "pictures_in_frames": len(shown)}


def pace_career(browser):
    """From the main menu: the section menu, Personal Information, and Work Information 1."""
    browser.js("window.__bench.sample(true);")
    windows = [growth(browser, "Enter", "section menu"),
               growth(browser, "Enter", "Personal Information")]
    browser.press("Escape")
    browser.until(CAREER_READY, "came back to the section menu")
    for _ in range(3):
        browser.press("ArrowDown")
        browser.until(CAREER_READY, "moved the highlight")
    windows.append(growth(browser, "Enter", "Work Information 1"))
    browser.js("window.__bench.sample(false);")
    return windows


# ----------------------------------------------------------------------------------------
# One run


def measure_page(server, root, scratch, name, loads, idle_seconds, keys, line):
    url = server.url + name + "/"
    # The peer is opened on the resume browser, where its first line is.
    load_url = url + "#browser" if name == "peer" else url
    first_frame = {"career": first_frame_career, "jsonresume": first_frame_jsonresume,
                   "peer": first_frame_peer, "blank": first_frame_blank}[name]
    result = {"loads": [], "errors": []}
    browser = Browser(scratch, line)
    try:
        for i in range(loads):
            browser.open(load_url)
            load = first_frame(browser)
            if name != "blank":
                load.update(first_paints(browser))
            if name == "peer":
                # The terminal reuses its rows' elements, painted before with the bytes that
                # came first: element timing reports none of them again. Its first line is on
                # the screen with the render of the whole resume browser.
                load.update(first_line_ms=load["first_frame_ms"], first_line_element="render")
            result["loads"].append(load)
            if i == 0:
                result["files"] = loaded_files(browser, root)
            result["errors"] += browser.errors()
        if name == "career":
            browser.press("Enter")  # the start-up notice gives way to the main menu
            browser.until(CAREER_READY, "showed the main menu")
            result["idle_menu"] = idle(browser, idle_seconds)
            result["memory"] = memory(browser, wasm=True)
            result["latency"] = latency_career(browser, keys)
            result["pace"] = pace_career(browser)
            browser.open(url)
            browser.until(CAREER_READY, "waited for a key")
            for key in ("Enter", "ArrowDown", "Enter"):
                browser.press(key)
                time.sleep(0.05)
                browser.until(CAREER_READY, "waited for a key")
            result["idle_browser"] = idle(browser, idle_seconds)
            result["idle_hidden"] = idle(browser, idle_seconds, hidden=True)
        elif name == "peer":
            browser.open(server.url + "peer-strict/")
            time.sleep(2.0)
            result["refused_under_policy"] = len([e for e in browser.errors()
                                                  if "Content Security Policy" in e])
            browser.open(url)
            browser.until(PEER_READY, "rendered")
            result["idle_menu"] = idle(browser, idle_seconds)
            result["memory"] = memory(browser)
            result["latency"] = latency_peer(browser, keys)
            browser.open(url + "#browser")
            browser.until(PEER_READY, "rendered")
            result["cursor_blinking"] = browser.js(PEER_BLINKING)
            result["idle_browser"] = idle(browser, idle_seconds)
            result["idle_hidden"] = idle(browser, idle_seconds, hidden=True)
        else:
            result["idle_menu"] = idle(browser, idle_seconds)
            result["memory"] = memory(browser)
        result["errors"] += browser.errors()
    finally:
        browser.quit()
    return result


# The four categories, in Lighthouse's order.
LIGHTHOUSE_CATEGORIES = ("performance", "accessibility", "best-practices", "seo")
LIGHTHOUSE_METRICS = ("first-contentful-paint", "largest-contentful-paint", "speed-index",
                      "total-blocking-time", "cumulative-layout-shift")


def audit_items(audit, most=3):
    """What an audit names in its details (an element, a URL, a console message), a few of
    them: why it lost points."""
    details = audit.get("details") or {}
    items = details.get("items") or []
    if details.get("type") == "list":  # tables inside a list
        items = [item for table in items for item in (table.get("items") or [])]
    named = []
    for item in items[:most]:
        node = item.get("node") if isinstance(item.get("node"), dict) else {}
        location = item.get("sourceLocation") if isinstance(item.get("sourceLocation"), dict) else {}
        parts = [str(part) for part in (node.get("snippet"), item.get("description"),
                                        location.get("url") or item.get("url")) if part]
        if parts:
            named.append(" ".join(parts)[:200])
    return named


def lighthouse(url, form_factor, scratch):
    """One Lighthouse run of a page as a phone (its default: a mid-range phone on a slow
    connection, simulated) or a desktop: the four scores, the paint metrics, and every audit
    that cost a category points."""
    profile = tempfile.mkdtemp(prefix="lighthouse-", dir=scratch)
    report = os.path.join(profile, "report.json")
    command = [ARGS.node, ARGS.lighthouse, url, "--quiet", "--output=json",
               f"--output-path={report}",
               "--only-categories=" + ",".join(LIGHTHOUSE_CATEGORIES),
               "--chrome-flags=" + " ".join(chromium_flags(profile))]
    if form_factor == "desktop":
        command.append("--preset=desktop")
    done = subprocess.run(command, env={**os.environ, "CHROME_PATH": ARGS.lighthouse_chrome},
                          capture_output=True, text=True, timeout=300, check=False)
    if not os.path.isfile(report):
        raise RuntimeError(f"Lighthouse wrote no report for {url} ({form_factor}): "
                           f"{done.stderr[-2000:]}")
    with open(report, encoding="utf-8") as source:
        lhr = json.load(source)
    audits = lhr["audits"]
    lost = {}
    for key, category in lhr["categories"].items():
        for ref in category["auditRefs"]:
            audit = audits.get(ref["id"], {})
            if ref.get("weight", 0) > 0 and audit.get("score") is not None and audit["score"] < 1:
                lost.setdefault(key, []).append({"id": ref["id"], "title": audit.get("title"),
                                                 "score": audit["score"],
                                                 "value": audit.get("displayValue"),
                                                 "items": audit_items(audit)})
    return {
        "version": lhr.get("lighthouseVersion"),
        "scores": {key: lhr["categories"][key]["score"] for key in LIGHTHOUSE_CATEGORIES},
        "metrics": {key: {"ms": audits[key].get("numericValue"),
                          "shown": audits[key].get("displayValue"),
                          "error": audits[key].get("errorMessage")}
                    for key in LIGHTHOUSE_METRICS if key in audits},
        "lost": lost,
        "lcp_element": audit_items(audits.get("largest-contentful-paint-element", {}), 1),
        # What the trace itself showed, unthrottled, beside the simulation's estimates above.
        "observed": {key: value for key, value in
                     (((audits.get("metrics") or {}).get("details") or {}).get("items") or [{}])[0]
                     .items() if key.startswith("observed") and "Paint" in key},
        "warnings": lhr.get("runWarnings", []),
        "runtime_error": (lhr.get("runtimeError") or {}).get("message"),
    }


def lighthouse_runs(server, scratch, runs):
    """`runs` runs of each page as each form factor, taking turns: a simulated largest
    contentful paint moves by a second from run to run, with whichever requests the trace
    shows started before the paint."""
    results = {name: {form: [] for form in ("mobile", "desktop")}
               for name in ("career", "jsonresume")}
    for _ in range(runs):
        for name, forms in results.items():
            for form, done in forms.items():
                done.append(lighthouse(server.url + name + "/", form, scratch))
    return results


def load_average():
    with open("/proc/loadavg", encoding="ascii") as loadavg:
        return [float(x) for x in loadavg.read().split()[:3]]


def run():
    load_before = load_average()
    scratch = tempfile.mkdtemp(prefix="career-web-bench-")
    root = os.path.join(scratch, "pages")
    os.makedirs(root)
    try:
        screen_bytes, xterm_version, off_site = make_pages(root)
        line = first_line(ARGS.resume)
        # Compressed as any web host sends it: Lighthouse's simulated slow connection carries
        # the bytes the server sent.
        server = SiteServer(root, policy_for, compress=True)
        loads, idle_seconds, keys = (1, 2.0, 4) if ARGS.smoke else (ARGS.loads, ARGS.idle_seconds,
                                                                    ARGS.keys)
        try:
            pages = {name: measure_page(server, root, scratch, name, loads, idle_seconds, keys,
                                        line)
                     for name in ("career", "jsonresume", "peer", "blank")}
            audits = lighthouse_runs(server, scratch, 1 if ARGS.smoke else ARGS.lighthouse_runs)
        finally:
            server.stop()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    chromium = subprocess.run([ARGS.chromium, "--version"], capture_output=True, text=True).stdout
    return {"pages": pages, "lighthouse": audits, "first_line": line,
            "jsonresume_off_site_links": off_site, "packages": ARGS.packages,
            "xterm_version": xterm_version, "peer_screen_bytes": screen_bytes,
            "chromium": chromium.strip(), "load_average_before": load_before,
            "load_average_after": load_average(),
            "cpus": os.cpu_count(), "machine": platform.machine(), "smoke": ARGS.smoke,
            "loads": loads, "idle_seconds": idle_seconds, "keys": keys,
            "date": time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())}


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--jsonresume", required=True)
    parser.add_argument("--resume", required=True)
    parser.add_argument("--xterm", required=True)
    parser.add_argument("--career-reader", required=True)
    parser.add_argument("--lighthouse", required=True)
    parser.add_argument("--node", default="node")
    parser.add_argument("--packages", nargs="*", default=[],
                        help="the npm packages of the run, to name them in the results")
    parser.add_argument("--chromium", default="/usr/lib/chromium/chromium")
    parser.add_argument("--chromedriver", default="/usr/bin/chromedriver")
    # Lighthouse starts Chromium itself, through Debian's wrapper script.
    parser.add_argument("--lighthouse-chrome", default="/usr/bin/chromium")
    parser.add_argument("--json")
    parser.add_argument("--loads", type=int, default=7)
    parser.add_argument("--idle-seconds", type=float, default=60.0)
    parser.add_argument("--keys", type=int, default=40)
    parser.add_argument("--lighthouse-runs", type=int, default=3)
    parser.add_argument("--smoke", action="store_true",
                        help="one load, 2 s idle, 4 keys: a check that everything runs")
    ARGS = parser.parse_args()
    results = run()
    text = json.dumps(results, indent=1)
    if ARGS.json:
        with open(ARGS.json, "w", encoding="utf-8") as out:
            out.write(text + "\n")
    else:
        print(text)


if __name__ == "__main__":
    sys.exit(main())
