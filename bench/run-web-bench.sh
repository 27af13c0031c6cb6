#!/usr/bin/env bash
# The browser benchmark in one command: Career Reader's page (a site published from
# examples/sample) beside the page of a terminal in the browser (@xterm/xterm 6 from the npm
# registry, installed into a scratch folder for the run) and a blank page with a canvas, served
# on 127.0.0.1 under the page's content security policy and measured in headless Chromium in
# one run; prints the tables of docs/performance.md's browser section.
#
#   bench/run-web-bench.sh [--build DIR] [--label NAME] [--smoke] [--no-run] [--update-doc]
#                          [-- web_bench.py OPTIONS...]
#
# --build DIR    the build tree with career-reader and the browser program (default: build/,
#                configured and built when it has no browser program yet)
# --label NAME   the results go to bench/results/NAME.json (default: web)
# --smoke        one load, 2 s idle, 4 keys (about a minute): a check that everything runs;
#                the results go to a scratch file, not to bench/results/
# --no-run       measure nothing: print the tables from the saved results
# --update-doc   also write the tables into docs/performance.md, between its markers
# Anything after -- goes to bench/web/web_bench.py (--loads N, --idle-seconds S, --keys N).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
label=web
smoke=0
run=1
update_doc=0
bench_options=()
while (($#)); do
  case "$1" in
    --build) build="$(realpath "$2")"; shift 2 ;;
    --label) label="$2"; shift 2 ;;
    --smoke) smoke=1; shift ;;
    --no-run) run=0; shift ;;
    --update-doc) update_doc=1; shift ;;
    --) shift; bench_options=("$@"); break ;;
    -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run-web-bench.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done
json="$root/bench/results/$label.json"
# Debian's selenium belongs to Debian's python3, which another python3 earlier on PATH may hide.
python=/usr/bin/python3
export PYTHONDONTWRITEBYTECODE=1  # nothing written into the tree

if ((run)); then
  "$root/scripts/install-dependencies.sh" --web-bench
  if [[ ! -x "$build/career-reader" || ! -f "$build/web/career-reader.wasm" ]]; then
    cmake -S "$root" -B "$build" -G Ninja >/dev/null
    cmake --build "$build"
  fi
  if [[ ! -f "$build/web/career-reader.wasm" ]]; then
    echo "run-web-bench.sh: no browser program in $build/web (is emscripten installed?)" >&2
    exit 1
  fi
  scratch="$(mktemp -d /tmp/career-web-bench.XXXXXX)"
  trap 'rm -rf "$scratch"' EXIT
  # The site as a job seeker publishes it (the build always has career-publish).
  "$build/career-publish" "$root/examples/sample" -o "$scratch/site" >/dev/null
  # The peer from the npm registry, for this run only.
  npm install --prefix "$scratch/npm" --no-save --no-package-lock --no-audit --no-fund \
    --loglevel=error @xterm/xterm@6 >/dev/null
  ((smoke)) && { json="$scratch/smoke.json"; bench_options+=(--smoke); }
  mkdir -p "$(dirname "$json")"
  "$python" "$root/bench/web/web_bench.py" --site "$scratch/site" \
    --xterm "$scratch/npm/node_modules/@xterm/xterm" --career-reader "$build/career-reader" \
    --examples "$root/examples" --json "$json" "${bench_options[@]}"
fi
report=("$python" "$root/bench/web/report.py" "$json")
((update_doc)) && report+=(--update-doc "$root/docs/performance.md")
"${report[@]}"
