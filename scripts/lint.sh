#!/usr/bin/env bash
# The checks that keep the code one style and its layers one way: includes that point down,
# clang-format's layout and clang-tidy's bugprone, performance and const-correctness checks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/check-layers.sh

git ls-files -co --exclude-standard 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'fuzz/*.cpp' \
  'bench/*.cpp' 'bench/*.c' | xargs clang-format --dry-run -Werror
echo "clang-format: clean"

build="$root/build-lint"
cmake -S "$root" -B "$build" -G Ninja -DCAREER_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  >/dev/null
run-clang-tidy-15 -p "$build" -quiet "$root/src/" >"$build/clang-tidy.log" 2>&1 || {
  grep -E -A3 'warning:|error:' "$build/clang-tidy.log" | head -n 200
  echo "clang-tidy: findings above (whole log in $build/clang-tidy.log)"
  exit 1
}
echo "clang-tidy: clean"
