#!/usr/bin/python3
"""The tables of docs/performance.md's browser section from a web_bench.py result.

    report.py RESULT.json [--update-doc DOC]

Prints the tables; with --update-doc, also writes them into DOC between its markers
"<!-- web-bench:begin -->" and "<!-- web-bench:end -->".
"""
import argparse
import json
import statistics
import sys

BEGIN = "<!-- web-bench:begin -->"
END = "<!-- web-bench:end -->"
TRANSFER_TARGET = 80_000
FIRST_FRAME_TARGET = 100.0
# The page's first line at most this many times the JSON Resume page's.
FIRST_LINE_FACTOR = 1.5
BLINK_CPU_TARGET = 1.0  # per cent of a CPU, the page's renderer
LIGHTHOUSE_TARGET = 0.99
PAGES = ("career", "jsonresume", "peer", "blank")
NAMES = {"career": "Career Reader", "jsonresume": "JSON Resume page", "peer": "xterm.js page",
         "blank": "blank canvas page"}
CATEGORIES = (("performance", "Performance"), ("accessibility", "Accessibility"),
              ("best-practices", "Best Practices"), ("seo", "SEO"))


def kb(value):
    return f"{value / 1000:.1f} KB"


def mb(value):
    return f"{value / 1e6:.1f} MB"


def spread(values, unit="ms"):
    """Median (least to most) of a list."""
    values = [v for v in values if v is not None]
    if not values:
        return "—"
    if len(values) == 1:
        return f"{values[0]:.1f} {unit}"
    return f"{statistics.median(values):.1f} {unit} ({min(values):.1f}–{max(values):.1f})"


def quantiles(values):
    """Median, 95th percentile and most of a list."""
    values = sorted(v for v in values if v is not None)
    if not values:
        return "—"
    p95 = values[min(len(values) - 1, round(0.95 * (len(values) - 1)))]
    return f"{statistics.median(values):.1f} / {p95:.1f} / {values[-1]:.1f} ms"


def mark(ok):
    return "✓" if ok else "✗"


def total_transfer(page):
    return sum(f["gzip9"] for f in page["files"])


def cpu(page, key):
    idle = page.get(key)
    if not idle:
        return "—"
    return (f"{idle['renderer_percent']:.2f} % / {idle['all_percent']:.2f} % / "
            f"{idle['task_percent']:.2f} %")


def callbacks(page, key):
    idle = page.get(key)
    return "—" if not idle else f"{idle['callbacks_per_second']:.1f}"


def one_tick_percent(idle):
    """/proc counts CPU time in ticks: one tick over the idle time, in per cent."""
    return 100.0 / (100.0 * idle["seconds"])


def loads(page, key, offset=0.0):
    return [load[key] - offset if load.get(key) is not None else None
            for load in page.get("loads", [])]


def median_of(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def first_line_cell(page):
    values = loads(page, "first_line_ms")
    if not page.get("loads"):
        return "—"
    shown = [v for v in values if v is not None]
    if not shown:
        return "not painted by the page's text"
    text = spread(shown)
    if len(shown) < len(values):
        text += f", {len(values) - len(shown)} of {len(values)} loads never"
    return text


def versions(result):
    return {package.rsplit("@", 1)[0]: package.rsplit("@", 1)[1]
            for package in result.get("packages", [])}


def figures_table(result):
    pages = result["pages"]
    career, jsonresume, peer, blank = (pages[name] for name in PAGES)
    rows = []

    def row(figure, target, *cells):
        rows.append(f"| {figure} | {target} | " + " | ".join(cells) + " |")

    transfer = total_transfer(career)
    row("first visit, every file gzip -9 (the preview image not counted)",
        f"≤ {kb(TRANSFER_TARGET)}", f"{kb(transfer)} {mark(transfer <= TRANSFER_TARGET)}",
        *(kb(total_transfer(pages[name])) for name in PAGES[1:]))
    theirs = median_of(loads(jsonresume, "first_line_ms"))
    ours = median_of(loads(career, "first_line_ms"))
    target = "—" if theirs is None else f"≤ {FIRST_LINE_FACTOR} × JSON Resume page = " \
                                         f"{FIRST_LINE_FACTOR * theirs:.0f} ms"
    ok = ours is not None and theirs is not None and ours <= FIRST_LINE_FACTOR * theirs
    ratio = f" = {ours / theirs:.2f} ×" if ours is not None and theirs else ""
    row("navigation to the resume's first line painted (element timing)", target,
        f"{first_line_cell(career)}{ratio} {mark(ok)}", first_line_cell(jsonresume),
        first_line_cell(peer), "—")
    row("navigation to the first contentful paint", "—",
        *(spread(loads(pages[name], "fcp_ms")) for name in PAGES[:3]), "—")
    row("navigation to the largest contentful paint", "—",
        *(spread(loads(pages[name], "lcp_ms")) for name in PAGES[:3]), "—")
    beyond = [load["beyond_pause_ms"] for load in career["loads"]]
    median_beyond = statistics.median(beyond)
    row("navigation to first frame, less the program's 1 s pause (xterm.js: the resume "
        "browser's screen)", f"≤ {FIRST_FRAME_TARGET:.0f} ms",
        f"{spread(beyond)} {mark(median_beyond <= FIRST_FRAME_TARGET)}", "—",
        spread(loads(peer, "first_frame_ms")), spread(loads(blank, "first_frame_ms")))
    row("navigation to the whole start-up screen (less the pause)", "—",
        spread(loads(career, "startup_screen_ms", 1000.0)), "—", "—", "—")
    row("all files loaded (last response end; the JSON Resume page: load event end)", "—",
        *(spread(loads(pages[name], "loaded_ms")) for name in PAGES[:3]), "—")
    seconds = result["idle_seconds"]
    row(f"CPU waiting, {seconds:.0f} s (at the menu; a page at rest): page's renderer / all "
        "Chromium / main thread", "—", *(cpu(pages[name], "idle_menu") for name in PAGES))
    blink = career["idle_browser"]["renderer_percent"]
    peer_blinking = {True: "", False: " (its cursor did not blink)"}.get(
        peer.get("cursor_blinking"), "")
    row(f"CPU in the resume browser, cursor blinking, {seconds:.0f} s (same three)",
        f"≤ {BLINK_CPU_TARGET:.1f} % (renderer)",
        f"{cpu(career, 'idle_browser')} {mark(blink <= BLINK_CPU_TARGET)}", "—",
        cpu(peer, "idle_browser") + peer_blinking, "—")
    hidden = career.get("idle_hidden")
    if hidden:
        ok = (hidden["callbacks_per_second"] == 0 and
              hidden["renderer_percent"] <= one_tick_percent(hidden) + 1e-9)
        row(f"CPU in the resume browser, tab hidden, {seconds:.0f} s (same three)",
            "0 (no script; at most /proc's one tick)", f"{cpu(career, 'idle_hidden')} {mark(ok)}",
            "—", cpu(peer, "idle_hidden"), "—")
    row("the page's timer and animation frame callbacks a second: blinking / hidden", "—",
        f"{callbacks(career, 'idle_browser')} / {callbacks(career, 'idle_hidden')}", "—",
        f"{callbacks(peer, 'idle_browser')} / {callbacks(peer, 'idle_hidden')}", "—")
    row("key to changed cells drawn: median / 95 % / most", "—",
        quantiles([s["draw_ms"] for s in career["latency"]]), "—",
        quantiles([s["draw_ms"] for s in peer["latency"]]), "—")
    row("key to the animation frame that shows them: median / 95 % / most", "—",
        quantiles([s["frame_ms"] for s in career["latency"]]), "—",
        quantiles([s["frame_ms"] for s in peer["latency"]]), "—")
    for window in career["pace"]:
        ok = abs(window["off_ms"]) <= 1000.0 / 60
        row(f"{window['window']} growing, {window['pictures']} pictures: span / "
            f"at the beam's pace", "within one frame (16.7 ms)",
            f"{window['span_ms']:.0f} / {window['expected_ms']:.0f} ms, "
            f"{window['off_ms']:+.0f} ms {mark(ok)}", "—", "—", "—")
    memory = [pages[name].get("memory") for name in PAGES]
    row("JavaScript heap used", "—", *(mb(m["js_heap_used"]) if m else "—" for m in memory))
    row("WebAssembly memory", "—", mb(memory[0]["wasm_memory"]), "—", "—", "—")
    row("page's renderer, private memory", "—",
        *(mb(m["renderer_private"]) if m else "—" for m in memory))
    known = versions(result)
    theme = (f"resumed {known.get('resumed', '?')}, jsonresume-theme-even "
             f"{known.get('jsonresume-theme-even', '?')}")
    header = (f"| figure | target | Career Reader | JSON Resume page ({theme}) | xterm.js "
              f"{result['xterm_version']} page | blank canvas page |\n|---|---|---|---|---|---|")
    return header + "\n" + "\n".join(rows)


def score(value):
    return "no score" if value is None else f"{round(100 * value)}"


def lighthouse_sets(result):
    """(page, form factor, its runs) for every Lighthouse set of the result."""
    for name, forms in (result.get("lighthouse") or {}).items():
        for form, runs in forms.items():
            yield name, form, runs if isinstance(runs, list) else [runs]


def score_cell(values):
    """The median score, and the range where the runs differ."""
    if any(value is None for value in values):
        return f"no score in {sum(value is None for value in values)} of {len(values)}"
    middle = score(statistics.median(values))
    low, high = score(min(values)), score(max(values))
    return middle if low == high else f"{middle} ({low}–{high})"


def lighthouse_table(result):
    sets = list(lighthouse_sets(result))
    if not sets:
        return ""
    lines = ["| page | as | runs | " + " | ".join(title for _, title in CATEGORIES) +
             " | first contentful paint | largest contentful paint | marked down for (runs) |",
             "|---|---|---|" + "---|" * len(CATEGORIES) + "---|---|---|"]
    for name, form, runs in sets:
        cells = []
        for key, _ in CATEGORIES:
            values = [run["scores"][key] for run in runs]
            cell = score_cell(values)
            if name == "career":
                cell += " " + mark(all(v is not None and v >= LIGHTHOUSE_TARGET for v in values))
            cells.append(cell)

        def paint(key):
            values = [run["metrics"].get(key, {}).get("ms") for run in runs]
            found = [v for v in values if v is not None]
            text = spread(found) if found else ""
            if len(found) < len(values):
                errors = {run["metrics"].get(key, {}).get("error") for run in runs} - {None}
                text += (", " if text else "") + f"none found in {len(values) - len(found)}" + \
                    (f" ({', '.join(sorted(errors))})" if errors else "")
            return text
        counts = {}
        for run in runs:
            for category in run["lost"].values():
                for audit in category:
                    counts[audit["id"]] = counts.get(audit["id"], 0) + 1
        lost = "; ".join(f"{audit} ({count})" for audit, count in counts.items())
        failed = [run["runtime_error"] for run in runs if run.get("runtime_error")]
        if failed:
            lost = f"runs failed: {'; '.join(failed)}; " + lost
        lines.append(f"| {NAMES[name]} | {form} | {len(runs)} | " + " | ".join(cells) +
                     f" | {paint('first-contentful-paint')} | "
                     f"{paint('largest-contentful-paint')} | {lost or '—'} |")
    return "\n".join(lines)


def lighthouse_details(result):
    """What the runs' largest contentful paint was, and what the lost points went to."""
    lines = []
    for name, form, runs in lighthouse_sets(result):
        elements = sorted({"; ".join(run.get("lcp_element") or []) or "none" for run in runs})
        observed = [(run.get("observed") or {}) for run in runs]
        seen = [o["observedLargestContentfulPaint"] for o in observed
                if o.get("observedLargestContentfulPaint") is not None]
        trace = (f" (in the trace itself, unthrottled: {spread(seen)})" if seen else "")
        lines.append(f"- {NAMES[name]}, {form}: largest contentful paint " +
                     ", ".join(f"`{element}`" for element in elements) + trace)
        audits = {}
        for run in runs:
            for category in run["lost"].values():
                for audit in category:
                    audits.setdefault(audit["id"], []).append(audit)
        for audit_id, found in audits.items():
            first = found[0]
            named = "; ".join(f"`{item}`" for item in first.get("items") or [])
            scores = ", ".join(f"{audit['score']:.2f}" +
                               (f" ({audit['value']})" if audit.get("value") else "")
                               for audit in found)
            lines.append(f"  - {audit_id} ({first['title']}): {scores}" +
                         (f": {named}" if named else ""))
    return "\n".join(line.replace("|", "\\|") for line in lines)


def files_table(result):
    lines = ["| page | file | bytes | gzip -9 |", "|---|---|---|---|"]
    names = NAMES
    for name in PAGES:
        page = result["pages"][name]
        for entry in page["files"]:
            if entry.get("missing"):
                lines.append(f"| {names[name]} | {entry['file']} (asked for, none served) | — | — |")
            else:
                lines.append(f"| {names[name]} | {entry['file']} | {entry['bytes']:,} | "
                             f"{entry['gzip9']:,} |")
        total = sum(entry["bytes"] for entry in page["files"])
        lines.append(f"| {names[name]} | **all** | **{total:,}** | **{total_transfer(page):,}** |")
    return "\n".join(lines)


def pace_table(result):
    lines = ["| window | key to growth (pictures before it) | growth: pictures | span, first to "
             "last | at the beam's pace | off | longest step | pictures in animation frames | "
             "steps |", "|---|---|---|---|---|---|---|---|---|"]
    for window in result["pages"]["career"]["pace"]:
        steps = " ".join(f"{step:.0f}" for step in window["steps_ms"])
        lines.append(f"| {window['window']} | {window['key_to_growth_ms']:.1f} ms "
                     f"({window['pictures_before']}) | {window['pictures']} | "
                     f"{window['span_ms']:.1f} ms | {window['expected_ms']:.1f} ms | "
                     f"{window['off_ms']:+.1f} ms | {window['longest_step_ms']:.1f} ms | "
                     f"{window['pictures_in_frames']} | {steps} |")
    return "\n".join(lines)


def run_line(result):
    load = result["load_average_before"] if "load_average_before" in result else None
    before = f"load average {load[0]:.1f} before, " if load else ""
    after = result["load_average_after"]
    errors = {name: page["errors"] for name, page in result["pages"].items() if page["errors"]}
    refused = result["pages"]["peer"].get("refused_under_policy")
    text = (f"Run of {result['date']}: {result['chromium']}, {result['cpus']} CPUs, "
            f"{before}{after[0]:.1f} after (1-minute); {result['loads']} loads per page, "
            f"{result['idle_seconds']:.0f} s per idle figure, {result['keys']} keys.")
    if refused is not None:
        text += (f" The xterm.js page under the page's own policy: {refused} inline styles "
                 "refused.")
    if errors:
        text += " Console errors: " + json.dumps(errors)
    if result.get("smoke"):
        text += " Smoke run: not figures to keep."
    return text


def tables(result):
    version = next((runs[0].get("version") for _, _, runs in lighthouse_sets(result)), None)
    return "\n\n".join([run_line(result), figures_table(result),
                        f"Lighthouse {version} (target for Career Reader: "
                        f"{round(100 * LIGHTHOUSE_TARGET)} in each category, a contentful paint "
                        "found):", lighthouse_table(result),
                        "What Lighthouse took for each largest contentful paint, and what "
                        "cost points:", lighthouse_details(result),
                        "Every file the first visit loads:", files_table(result),
                        "The growing windows:", pace_table(result)])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("result")
    parser.add_argument("--update-doc")
    args = parser.parse_args()
    with open(args.result, encoding="utf-8") as source:
        result = json.load(source)
    text = tables(result)
    print(text)
    if args.update_doc:
        with open(args.update_doc, encoding="utf-8") as doc:
            whole = doc.read()
        if BEGIN not in whole or END not in whole:
            sys.exit(f"report.py: {args.update_doc} has no {BEGIN} ... {END} markers")
        head, rest = whole.split(BEGIN, 1)
        _, tail = rest.split(END, 1)
        with open(args.update_doc, "w", encoding="utf-8") as doc:
            doc.write(head + BEGIN + "\n" + text + "\n" + END + tail)


if __name__ == "__main__":
    main()
