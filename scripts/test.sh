#!/usr/bin/env bash
# Builds and runs every test twice: a normal build, and one under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-dependencies.sh" --tests
jobs="$(nproc)"
for variant in test sanitize; do
  build="$root/build-$variant"
  sanitize=OFF
  [[ "$variant" == sanitize ]] && sanitize=ON
  cmake -S "$root" -B "$build" -G Ninja -DCAREER_SANITIZE="$sanitize" >/dev/null
  cmake --build "$build" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
done
