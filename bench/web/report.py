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
PAGES = ("career", "peer", "blank")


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


def figures_table(result):
    pages = result["pages"]
    career, peer, blank = (pages[name] for name in PAGES)
    rows = []

    def row(figure, target, *cells):
        rows.append(f"| {figure} | {target} | " + " | ".join(cells) + " |")

    transfer = total_transfer(career)
    row("first visit, every file gzip -9", f"≤ {kb(TRANSFER_TARGET)}",
        f"{kb(transfer)} {mark(transfer <= TRANSFER_TARGET)}", kb(total_transfer(peer)),
        kb(total_transfer(blank)))
    beyond = [load["beyond_pause_ms"] for load in career["loads"]]
    median_beyond = statistics.median(beyond)
    row("navigation to first frame, less the program's 1 s pause",
        f"≤ {FIRST_FRAME_TARGET:.0f} ms",
        f"{spread(beyond)} {mark(median_beyond <= FIRST_FRAME_TARGET)}",
        spread([load["first_frame_ms"] for load in peer["loads"]]),
        spread([load["first_frame_ms"] for load in blank["loads"]]))
    row("navigation to the whole start-up screen (less the pause)", "—",
        spread([load["startup_screen_ms"] - 1000.0 for load in career["loads"]]),
        spread([load["startup_screen_ms"] for load in peer["loads"]]), "—")
    row("all files loaded (last response end)", "—",
        spread([load["loaded_ms"] for load in career["loads"]]),
        spread([load["loaded_ms"] for load in peer["loads"]]), "—")
    seconds = result["idle_seconds"]
    row(f"CPU waiting at the menu, {seconds:.0f} s: page's renderer / all Chromium / main thread",
        "—", cpu(career, "idle_menu"), cpu(peer, "idle_menu"), cpu(blank, "idle_menu"))
    row(f"CPU in the resume browser, cursor blinking, {seconds:.0f} s (same three)", "—",
        cpu(career, "idle_browser"), cpu(peer, "idle_browser"), "—")
    row("key to changed cells drawn: median / 95 % / most", "—",
        quantiles([s["draw_ms"] for s in career["latency"]]),
        quantiles([s["draw_ms"] for s in peer["latency"]]), "—")
    row("key to the animation frame that shows them: median / 95 % / most", "—",
        quantiles([s["frame_ms"] for s in career["latency"]]),
        quantiles([s["frame_ms"] for s in peer["latency"]]), "—")
    for window in career["pace"]:
        ok = abs(window["off_ms"]) <= 1000.0 / 60
        row(f"{window['window']} growing, {window['pictures']} pictures: span / "
            f"at the beam's pace", "within one frame (16.7 ms)",
            f"{window['span_ms']:.0f} / {window['expected_ms']:.0f} ms, "
            f"{window['off_ms']:+.0f} ms {mark(ok)}", "—", "—")
    memory = [pages[name]["memory"] for name in PAGES]
    row("JavaScript heap used", "—", *(mb(m["js_heap_used"]) for m in memory))
    row("WebAssembly memory", "—", mb(memory[0]["wasm_memory"]), "—", "—")
    row("page's renderer, private memory", "—", *(mb(m["renderer_private"]) for m in memory))
    header = ("| figure | target | Career Reader | xterm.js " + result["xterm_version"] +
              " page | blank canvas page |\n|---|---|---|---|---|")
    return header + "\n" + "\n".join(rows)


def files_table(result):
    lines = ["| page | file | bytes | gzip -9 |", "|---|---|---|---|"]
    names = {"career": "Career Reader", "peer": "xterm.js page", "blank": "blank canvas page"}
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
    return "\n\n".join([run_line(result), figures_table(result), "Every file the first visit "
                        "loads:", files_table(result), "The growing windows:", pace_table(result)])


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
