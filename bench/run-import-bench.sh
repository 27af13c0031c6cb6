#!/usr/bin/env bash
# career-import's time and peak memory on large inputs: many work entries, many skills, one
# long summary. Prints one line a case: entries, input bytes, seconds, peak resident KiB, that
# peak as a multiple of the input, warning lines.
#
#   bench/run-import-bench.sh [CAREER_IMPORT]    (default: build/career-import)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
importer="${1:-$root/build/career-import}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# A JSON Resume with COUNT entries in SECTION (work or skills), or a summary of COUNT bytes.
make_input() {
  python3 - "$1" "$2" > "$scratch/input.json" <<'PY'
import json, sys
kind, count = sys.argv[1], int(sys.argv[2])
doc = {"basics": {"name": "Robin Roe", "email": "robin@example.com"}}
if kind == "work":
    doc["work"] = [{"name": f"Employer {i}", "position": "Engineer", "startDate": f"{1900 + i % 100}",
                    "endDate": f"{1901 + i % 100}", "highlights": [f"Did thing {i}.{j}" for j in range(2)]}
                   for i in range(count)]
elif kind == "skills":
    doc["skills"] = [{"name": f"Skill {i}", "level": "Expert", "keywords": ["a", "b"]}
                     for i in range(count)]
else:
    doc["basics"]["summary"] = ("Steady “quoted” work, " * (count // 24 + 1))[:count]
json.dump(doc, sys.stdout)
PY
}

printf '%-8s %10s %10s %9s %12s %8s %10s\n' case count input_bytes seconds peak_KiB multiple \
  warnings
for run in "work 10000" "work 30000" "work 100000" "skills 100000" "summary 10000000"; do
  set -- $run
  make_input "$1" "$2"
  rm -rf "$scratch/out" && mkdir "$scratch/out"
  start=$(date +%s.%N)
  /usr/bin/time -f '%M' -o "$scratch/rss" "$importer" "$scratch/input.json" -o "$scratch/out" \
    2> "$scratch/err" || true
  end=$(date +%s.%N)
  warnings=$(grep -c ': warning: ' "$scratch/err" || true)
  bytes=$(stat -c %s "$scratch/input.json")
  peak=$(tail -1 "$scratch/rss")
  printf '%-8s %10s %10s %9.2f %12s %8.1f %10s\n' "$1" "$2" "$bytes" \
    "$(echo "$end - $start" | bc)" "$peak" "$(echo "$peak * 1024 / $bytes" | bc -l)" "$warnings"
done
