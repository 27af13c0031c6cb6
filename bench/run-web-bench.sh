#!/usr/bin/env bash
# The browser benchmark in one command: Career Reader's page (career-import of the JSON Resume
# document tests/data/import/sample.json, then career-publish) beside the JSON Resume page of
# the same document (resumed with jsonresume-theme-even), the page of a terminal in the browser
# showing the program's own output (@xterm/xterm) and a blank page with a canvas, served on
# 127.0.0.1 and measured in headless Chromium and with Lighthouse in one run; prints the tables
# of docs/performance.md's browser section. The npm packages, at the exact versions below, are
# installed once into a cache folder outside the tree ($CAREER_BENCH_CACHE, default
# ~/.cache/career-reader-bench).
#
#   bench/run-web-bench.sh [--build DIR] [--label NAME] [--smoke] [--no-run] [--update-doc]
#                          [-- web_bench.py OPTIONS...]
#
# --build DIR    the build tree with career-reader, career-import, career-publish and the
#                web program (default: build/, configured and built when it has no web
#                program yet)
# --label NAME   the results go to bench/results/NAME.json (default: web)
# --smoke        one load, 2 s idle, 4 keys (about two minutes): a check that everything runs;
#                the results go to a scratch file, not to bench/results/
# --no-run       measure nothing: print the tables from the saved results
# --update-doc   also write the tables into docs/performance.md, between its markers
# Anything after -- goes to bench/web/web_bench.py (--loads N, --idle-seconds S, --keys N,
# --lighthouse-runs N).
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
    -h|--help) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "run-web-bench.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done
json="$root/bench/results/$label.json"
# The packages measured beside the page, and the command lines that run them (Node 20 or later).
npm_packages=(@xterm/xterm@6.0.0 resumed@6.1.0 jsonresume-theme-even@0.26.1 lighthouse@12.8.2)
resume_json="$root/tests/data/import/sample.json"
# Debian's selenium belongs to Debian's python3, which another python3 earlier on PATH may hide.
python=/usr/bin/python3
export PYTHONDONTWRITEBYTECODE=1  # nothing written into the tree

if ((run)); then
  "$root/scripts/install-dependencies.sh" --web-bench
  if ! node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 20 ? 0 : 1)'; then
    echo "run-web-bench.sh: Lighthouse 12 and resumed need Node 20 or later; node is $(node --version)" >&2
    exit 1
  fi
  if [[ ! -x "$build/career-publish" || ! -f "$build/web/career-reader.wasm" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCAREER_WEB=ON >/dev/null
    cmake --build "$build"
  fi
  if [[ ! -f "$build/web/career-reader.wasm" ]]; then
    echo "run-web-bench.sh: no web program in $build/web (is emscripten installed?)" >&2
    exit 1
  fi
  cache="${CAREER_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/career-reader-bench}"
  npm_dir="$cache/npm-$(printf '%s\n' "${npm_packages[@]}" | sha256sum | cut -c1-12)"
  if [[ ! -f "$npm_dir/installed" ]]; then
    rm -rf "$npm_dir"
    mkdir -p "$npm_dir"
    npm install --prefix "$npm_dir" --no-save --no-package-lock --no-audit --no-fund \
      --loglevel=error "${npm_packages[@]}" >/dev/null
    touch "$npm_dir/installed"
  fi
  modules="$npm_dir/node_modules"
  scratch="$(mktemp -d /tmp/career-web-bench.XXXXXX)"
  trap 'rm -rf "$scratch"' EXIT
  # One resume, as a job seeker with a JSON Resume document would publish it either way.
  "$build/career-import" "$resume_json" -o "$scratch/resume" 2>/dev/null
  "$build/career-publish" "$scratch/resume" -o "$scratch/site" 2>/dev/null
  mkdir "$scratch/jsonresume"
  # resumed finds its theme beside itself, from the folder it runs in.
  (cd "$npm_dir" && node "$modules/resumed/bin/resumed.js" render "$resume_json" \
    --theme jsonresume-theme-even --output "$scratch/jsonresume/index.html" >/dev/null)
  ((smoke)) && { json="$scratch/smoke.json"; bench_options+=(--smoke); }
  mkdir -p "$(dirname "$json")"
  "$python" "$root/bench/web/web_bench.py" --site "$scratch/site" \
    --jsonresume "$scratch/jsonresume" --resume "$scratch/resume" \
    --xterm "$modules/@xterm/xterm" --career-reader "$build/career-reader" \
    --lighthouse "$modules/lighthouse/cli/index.js" --node "$(command -v node)" \
    --packages "${npm_packages[@]}" --json "$json" "${bench_options[@]}"
fi
report=("$python" "$root/bench/web/report.py" "$json")
((update_doc)) && report+=(--update-doc "$root/docs/performance.md")
"${report[@]}"
