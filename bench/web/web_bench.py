#!/usr/bin/python3
"""Career Reader's page beside a terminal in the browser (the page of @xterm/xterm showing the
program's own terminal output) and a blank page with a canvas, each served by a real HTTP
server on 127.0.0.1 under the page's content security policy and opened in headless Chromium,
all in one run: what the first visit transfers, the time to the first frame, CPU while waiting
for a key, key-to-frame latency, the pace of a growing window, and memory.

    web_bench.py --site DIR --xterm DIR --career-reader EXE --examples DIR
                 [--chromium EXE] [--chromedriver EXE] [--json OUT] [--smoke]

--site is a published site of examples/sample, --xterm the installed @xterm/xterm package
(its lib/xterm.js and css/xterm.css), --career-reader the terminal program whose output the
peer's page shows.
"""
import argparse
import base64
import gzip
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

from selenium import webdriver

import terminal_capture

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "tests", "web"))
from site_harness import POLICY, SiteServer, start_chromium  # noqa: E402

# The terminal draws its colours through style elements of its own making, which the policy
# above refuses (the screen stays black): the peer is served with the one relaxation it needs,
# and once under the policy itself (peer-strict/) to count what is refused.
PEER_POLICY = POLICY + " 'unsafe-inline'"
HERE = os.path.dirname(os.path.abspath(__file__))
PAUSE_MS = 1000.0  # the program's own pause before its first picture
# The emulated adapter's frame in colour: 262 scan lines of 63.7 us.
FRAME_MS = 262 * 63.7 / 1000.0
DEADLINE = 30.0

# Injected before any script of the page (CDP, so the page's policy does not apply to it): the
# time of every canvas draw with a digest of the screen it drew, the time of every key, and on
# demand a digest of the screen at every animation frame.
INSTRUMENT = r"""
(() => {
  const bench = { draws: [], keys: [], frames: [], pictures: [], sampling: false, keep: false };
  Object.defineProperty(window, '__bench', { value: bench });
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
      requestAnimationFrame(tick);
    };
    if (on) requestAnimationFrame(tick);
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


def make_pages(root):
    """The three pages under root: career/ (the published site), peer/ and blank/."""
    shutil.copytree(ARGS.site, os.path.join(root, "career"))
    peer = os.path.join(root, "peer")
    shutil.copytree(os.path.join(HERE, "peer"), peer)
    shutil.copy(os.path.join(ARGS.xterm, "lib", "xterm.js"), peer)
    shutil.copy(os.path.join(ARGS.xterm, "css", "xterm.css"), peer)
    screens = terminal_capture.capture(ARGS.career_reader, os.path.join(ARGS.examples, "sample"))
    encoded = {name: base64.b64encode(data).decode("ascii") for name, data in screens.items()}
    with open(os.path.join(peer, "screens.js"), "w", encoding="ascii") as out:
        out.write("// Career Reader's own terminal output, captured by the benchmark.\n")
        out.write("window.benchScreens = " + json.dumps(encoded, indent=1) + ";\n")
    os.symlink("peer", os.path.join(root, "peer-strict"))
    shutil.copytree(os.path.join(HERE, "blank"), os.path.join(root, "blank"))
    with open(os.path.join(ARGS.xterm, "package.json"), encoding="utf-8") as package:
        return {name: len(data) for name, data in screens.items()}, json.load(package)["version"]


def policy_for(path):
    """The terminal page gets the one relaxation it cannot start without."""
    return PEER_POLICY if path.startswith("/peer/") else POLICY


class Browser:
    """A fresh headless Chromium with a new profile, the instrument in every document."""

    def __init__(self, scratch):
        self.profile = tempfile.mkdtemp(prefix="profile-", dir=scratch)
        self.driver = start_chromium(ARGS.chromium, ARGS.chromedriver, self.profile)
        self.cdp("Page.enable")
        self.cdp("Page.addScriptToEvaluateOnNewDocument", source=INSTRUMENT)
        self.cdp("Network.enable")
        self.cdp("Network.setCacheDisabled", cacheDisabled=True)  # every load a first visit
        self.cdp("Performance.enable", timeDomain="threadTicks")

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
    files = []
    for url in entries:
        path = urllib.parse.unquote(urllib.parse.urlparse(url).path)
        if path.endswith("/"):
            path += "index.html"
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


def idle(browser, seconds):
    """CPU over `seconds` of waiting: the page's main thread (Performance.getMetrics), the
    page's renderer process and all of Chromium's processes (/proc)."""
    renderer = browser.page_renderer()
    time.sleep(2.0)  # what the last key (and the finding of the renderer) started has settled
    before_metrics, before = browser.metrics(), browser.processes()
    start = time.monotonic()
    time.sleep(seconds)
    after_metrics, after = browser.metrics(), browser.processes()
    wall = time.monotonic() - start
    cpu = {pid: after[pid][1] - before[pid][1] for pid in after if pid in before}
    by_kind = {}
    for pid, seconds_used in cpu.items():
        by_kind[after[pid][0]] = by_kind.get(after[pid][0], 0.0) + seconds_used
    return {
        "seconds": wall,
        "renderer_percent": 100.0 * cpu.get(renderer, 0.0) / wall,
        "all_percent": 100.0 * sum(cpu.values()) / wall,
        "by_process_percent": {kind: 100.0 * value / wall for kind, value in by_kind.items()},
        "task_percent": 100.0 * (after_metrics["TaskDuration"] - before_metrics["TaskDuration"]) / wall,
        "script_percent": 100.0 * (after_metrics["ScriptDuration"] - before_metrics["ScriptDuration"]) / wall,
    }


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


def measure_page(server, root, scratch, name, loads, idle_seconds, keys):
    url = server.url + name + "/"
    ready, first_frame = {"career": (CAREER_READY, first_frame_career),
                          "peer": (PEER_READY, first_frame_peer),
                          "blank": (BLANK_READY, first_frame_blank)}[name]
    result = {"loads": [], "errors": []}
    browser = Browser(scratch)
    try:
        for i in range(loads):
            browser.open(url)
            result["loads"].append(first_frame(browser))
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
        elif name == "peer":
            browser.open(server.url + "peer-strict/")
            time.sleep(2.0)
            result["refused_under_policy"] = len([e for e in browser.errors()
                                                  if "Content Security Policy" in e])
            result["idle_menu"] = idle(browser, idle_seconds)
            result["memory"] = memory(browser)
            result["latency"] = latency_peer(browser, keys)
            browser.open(url + "#browser")
            browser.until(PEER_READY, "rendered")
            result["idle_browser"] = idle(browser, idle_seconds)
        else:
            result["idle_menu"] = idle(browser, idle_seconds)
            result["memory"] = memory(browser)
        result["errors"] += browser.errors()
    finally:
        browser.quit()
    return result


def load_average():
    with open("/proc/loadavg", encoding="ascii") as loadavg:
        return [float(x) for x in loadavg.read().split()[:3]]


def run():
    load_before = load_average()
    scratch = tempfile.mkdtemp(prefix="career-web-bench-")
    root = os.path.join(scratch, "pages")
    os.makedirs(root)
    try:
        screen_bytes, xterm_version = make_pages(root)
        server = SiteServer(root, policy_for)
        loads, idle_seconds, keys = (1, 2.0, 4) if ARGS.smoke else (ARGS.loads, ARGS.idle_seconds,
                                                                    ARGS.keys)
        try:
            pages = {name: measure_page(server, root, scratch, name, loads, idle_seconds, keys)
                     for name in ("career", "peer", "blank")}
        finally:
            server.stop()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    chromium = subprocess.run([ARGS.chromium, "--version"], capture_output=True, text=True).stdout
    return {"pages": pages, "xterm_version": xterm_version, "peer_screen_bytes": screen_bytes,
            "chromium": chromium.strip(), "load_average_before": load_before,
            "load_average_after": load_average(),
            "cpus": os.cpu_count(), "machine": platform.machine(), "smoke": ARGS.smoke,
            "loads": loads, "idle_seconds": idle_seconds, "keys": keys,
            "date": time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())}


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--xterm", required=True)
    parser.add_argument("--career-reader", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--chromium", default="/usr/lib/chromium/chromium")
    parser.add_argument("--chromedriver", default="/usr/bin/chromedriver")
    parser.add_argument("--json")
    parser.add_argument("--loads", type=int, default=7)
    parser.add_argument("--idle-seconds", type=float, default=60.0)
    parser.add_argument("--keys", type=int, default=40)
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
