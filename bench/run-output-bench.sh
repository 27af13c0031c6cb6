#!/usr/bin/env bash
# The output benchmark in one command: installs what it needs (the peers dialog and whiptail
# among it), builds Career Reader, the harness and the bare ncursesw menu from this tree, runs
# every measurement and prints the tables of docs/performance.md.
#
#   bench/run-output-bench.sh [--label NAME] [--career-reader PATH] [--quick] [--no-run]
#                             [--update-doc] [-- HARNESS OPTIONS...]
#
# --label NAME          the results go to bench/results/NAME.json (default: after); the tables
#                       set them beside bench/results/before.json where that exists
# --career-reader PATH  measure that binary instead of the one built here
# --quick               one round, 50 keys, 5 s idle, one slow-link round, 10 instances: a check
#                       that everything runs, not figures to keep
# --no-run              measure nothing: print the tables from the saved results
# --update-doc          also write the tables into docs/performance.md, between its markers
# Anything after -- goes to career_output_bench (see its --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
label=after
career_reader=""
quick=0
run=1
update_doc=0
harness_options=()
while (($#)); do
  case "$1" in
    --label) label="$2"; shift 2 ;;
    --career-reader) career_reader="$2"; shift 2 ;;
    --quick) quick=1; shift ;;
    --no-run) run=0; shift ;;
    --update-doc) update_doc=1; shift ;;
    --) shift; harness_options=("$@"); break ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run-output-bench.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done
results="$root/bench/results"
json="$results/$label.json"
build="$root/build-output-bench"

install_packages() {
  "$root/scripts/install-dependencies.sh" --tests
  local missing=() package sudo=""
  for package in dialog whiptail; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  [[ "$(id -u)" -ne 0 ]] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

version_of() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo unknown; }

measure() {
  [[ -n "$career_reader" ]] || career_reader="$build/career-reader"
  local quick_options=() notes harness
  ((quick)) && quick_options=(--rounds 1 --latency-keys 50 --idle-seconds 5
    --slow-link-rounds 1 --instances 10)
  notes=(
    --note "Career Reader $(git -C "$root" describe --always --dirty 2>/dev/null || echo unknown) ($career_reader)"
    --note "dialog $(version_of dialog), whiptail $(version_of whiptail), ncurses $(version_of libncursesw6)"
    --note "$(nproc) cores, Linux $(uname -r), TERM=xterm-256color, LANG=C.UTF-8"
  )
  mkdir -p "$results"
  # The harness ends every program it starts; should it be stopped itself, its terminals close
  # and the programs go with them.
  "$build/career_output_bench" --career-reader "$career_reader" \
    --sample "$root/examples/sample" --bare "$build/bare_ncurses_menu" --label "$label" \
    --json "$json" "${notes[@]}" ${quick_options[@]+"${quick_options[@]}"} \
    ${harness_options[@]+"${harness_options[@]}"} &
  harness=$!
  trap 'kill "$harness" 2>/dev/null || true' INT TERM EXIT
  wait "$harness" || status=$?
  trap - INT TERM EXIT
}

status=0
((run)) && install_packages
# At most eight cores for the build; the measurements themselves keep one or two busy.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAREER_BENCH=ON \
  -DCAREER_TESTS=OFF >/dev/null
cmake --build "$build" -j 8 --target career-reader career_output_bench bare_ncurses_menu
((run)) && measure
[[ -s "$json" ]] || { echo "run-output-bench.sh: no results in $json (status $status)" >&2; exit 1; }

report=("$build/career_output_bench" report)
if [[ "$label" != before && -s "$results/before.json" ]]; then
  report+=("$results/before.json" "$json")
else
  report+=("$json")
fi
tables="$("${report[@]}")"
echo "$tables"
echo
echo "results: $json"
if ((update_doc)); then
  doc="$root/docs/performance.md"
  begin='<!-- figures begin: written by bench/run-output-bench.sh --update-doc -->'
  end='<!-- figures end -->'
  grep -qF "$begin" "$doc" && grep -qF "$end" "$doc" ||
    { echo "run-output-bench.sh: $doc lacks the figures markers" >&2; exit 1; }
  TABLES="$tables" BEGIN="$begin" END="$end" perl -0pi -e \
    's/\Q$ENV{BEGIN}\E.*?\Q$ENV{END}\E/$ENV{BEGIN}\n\n$ENV{TABLES}\n$ENV{END}/s' "$doc"
  echo "tables written into $doc"
fi
# 3: the harness noted failures (listed under the tables); the figures it has are kept.
exit "$status"
