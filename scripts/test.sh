#!/usr/bin/env bash
# Checks the style and the layers, gives each fuzzer a short run where clang's libFuzzer is at hand, then builds and runs every
# test twice: a normal build (with the benchmarks, so they keep building), and one under
# AddressSanitizer and UndefinedBehaviorSanitizer; after the normal build's tests, builds the
# Debian package, checks it with lintian and runs the unpacked program (check-package.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-dependencies.sh" --tests
jobs="$(nproc)"

"$root/scripts/lint.sh"

if command -v clang++ >/dev/null; then
  build="$root/build-fuzz"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCAREER_FUZZ=ON \
    -DCAREER_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$jobs"
  for fuzzer in "$build"/*_fuzzer; do
    corpus="$(mktemp -d)"
    (cd "$corpus" && "$fuzzer" -max_total_time=10 -max_len=4096 "$corpus" 2>&1 | tail -n 1)
    rm -rf "$corpus"
  done
fi

for variant in test sanitize; do
  build="$root/build-$variant"
  sanitize=OFF bench=ON
  [[ "$variant" == sanitize ]] && sanitize=ON bench=OFF
  cmake -S "$root" -B "$build" -G Ninja -DCAREER_SANITIZE="$sanitize" -DCAREER_BENCH="$bench" \
    >/dev/null
  cmake --build "$build" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
  # The package is built from the plain build: its stripped program, man pages and sample.
  if [[ "$variant" == test ]]; then
    "$root/scripts/check-package.sh" "$build"
  fi
done
