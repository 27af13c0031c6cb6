#!/usr/bin/env bash
# Checks the style and the layers, gives each fuzzer a short run, builds the unit tests with clang
# (Debug) and runs them, then builds and runs every test twice with g++: a Release build (with the
# benchmarks, so they keep building), and one under AddressSanitizer and UndefinedBehaviorSanitizer
# (RelWithDebInfo); after the Release build's tests, builds the Debian package, checks it with
# lintian and runs the unpacked program (check-package.sh). Every build treats warnings as errors
# and links each layer alone (the layer link checks). Each fuzzer's whole log is kept in
# build-fuzz/logs/; an input that made one fail is saved in build-fuzz/crashes/, and the script
# says where.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-dependencies.sh" --tests
jobs="$(nproc)"

"$root/scripts/lint.sh"

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCAREER_FUZZ=ON \
  -DCAREER_TESTS=OFF -DCAREER_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"
mkdir -p "$build/logs" "$build/crashes"
failed=0
for fuzzer in "$build"/*_fuzzer; do
  name="$(basename "$fuzzer")"
  corpus="$(mktemp -d)"
  log="$build/logs/$name.log"
  # The first directory gathers what this run finds; the seeds are only read.
  if (cd "$corpus" && "$fuzzer" -max_total_time=10 -max_len=4096 \
    -artifact_prefix="$build/crashes/$name-" "$corpus" "$root/fuzz/corpus/$name" \
    "$root/examples/sample") >"$log" 2>&1; then
    echo "$name: $(grep -E '^Done [0-9]+ runs' "$log" || tail -n 1 "$log")"
  else
    cat "$log"
    echo "$name FAILED; its log is $log" >&2
    grep -E 'Test unit written to|artifact_prefix' "$log" | sed 's/^/  /' >&2 || true
    failed=1
  fi
  rm -rf "$corpus"
done
((failed == 0))

# The unit tests from the other compiler, unoptimised: clang's warnings and the Debug build type.
build="$root/build-clang"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCAREER_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target career_tests
ctest --test-dir "$build" -L unit --output-on-failure -j "$jobs"

for variant in test sanitize; do
  build="$root/build-$variant"
  sanitize=OFF bench=ON type=Release web=ON
  # The browser program is the same WebAssembly whatever the host build, so it is built and
  # tested once, beside the Release build.
  [[ "$variant" == sanitize ]] && sanitize=ON bench=OFF type=RelWithDebInfo web=OFF
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DCAREER_WERROR=ON \
    -DCAREER_SANITIZE="$sanitize" -DCAREER_BENCH="$bench" -DCAREER_WEB="$web" >/dev/null
  cmake --build "$build" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
  # The package is built from the Release build: its stripped program, man pages and sample.
  if [[ "$variant" == test ]]; then
    "$root/scripts/check-package.sh" "$build"
  fi
done
