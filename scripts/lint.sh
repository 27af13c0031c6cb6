#!/usr/bin/env bash
# The checks that keep the code one style and its layers one way: includes that point down,
# clang-format's layout and clang-tidy's bugprone, performance and const-correctness checks, over
# the program, the shared test machines, the benchmarks and the fuzzers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/check-layers.sh

git ls-files -co --exclude-standard 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'fuzz/*.cpp' \
  'bench/*.cpp' 'bench/*.h' 'bench/*.c' | xargs clang-format --dry-run -Werror
echo "clang-format: clean"

build="$root/build-lint"
# Configured (never built) with the benchmarks and the fuzzers, so that each of their files has
# its compile command; the fuzzers exist only in a clang build. The tests are left out: each of
# their files pulls in all of GoogleTest, which doubles clang-tidy's time, and its findings there
# are the optional-access check not seeing through ASSERT_TRUE, literals deliberately run on
# across lines, and scratch directories that could be const.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCAREER_TESTS=OFF \
  -DCAREER_BENCH=ON -DCAREER_FUZZ=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
run-clang-tidy-15 -j "$(nproc)" -p "$build" -quiet "^$root/(src|tests/support|bench|fuzz)/(?!.*_test\.cpp$)" \
  >"$build/clang-tidy.log" 2>&1 || {
  grep -E -A3 'warning:|error:' "$build/clang-tidy.log" | head -n 200
  echo "clang-tidy: findings above (whole log in $build/clang-tidy.log)"
  exit 1
}
echo "clang-tidy: clean"
