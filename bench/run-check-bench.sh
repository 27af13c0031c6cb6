#!/usr/bin/env bash
# Time and peak memory of --check and --show on the largest files the viewer reads: the sample
# resume with resume$.wk1 replaced by 16 MiB less one byte of carriage returns (a field a byte),
# of U+009B (a character shown as "?" every two bytes), of "x," (a field every two bytes), and
# of UTF-8 lines that each hold one letter outside ASCII (read as UTF-8, transcoded whole).
#
#   bench/run-check-bench.sh [CAREER_READER]    (default: build/career-reader)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/career-reader}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

largest=$((16 * 1024 * 1024 - 1))
make_resume() {  # NAME PATTERN: the sample with resume$.wk1 made of PATTERN repeated
  mkdir "$work/$1"
  cp "$root"/examples/sample/* "$work/$1/"
  python3 -c 'import sys; p = sys.argv[1].encode().decode("unicode_escape").encode("latin-1")
n = int(sys.argv[2]) // len(p); sys.stdout.buffer.write(p * n)' "$2" "$largest" \
    >"$work/$1/resume\$.wk1"
}
make_resume carriage-returns '\r'
make_resume c1-controls '\xc2\x9b'
make_resume commas 'x,'
make_resume utf8-lines "$(printf 'x%.0s' {1..60})\\xc3\\xa9\\r\\n"

printf '%-18s %-16s %9s %12s %14s\n' resume run seconds 'peak MiB' 'output bytes'
for resume in carriage-returns c1-controls commas utf8-lines; do
  for run in --check '--show work'; do
    # shellcheck disable=SC2086
    /usr/bin/time -f '%e %M' -o "$work/time" "$program" $run "$work/$resume" >"$work/out" || true
    read -r seconds kib < <(tail -n 1 "$work/time")
    printf '%-18s %-16s %9s %12d %14d\n' "$resume" "$run" "$seconds" $((kib / 1024)) \
      "$(stat -c %s "$work/out")"
  done
done
