#!/usr/bin/env bash
# Checks the style and the layers, gives each fuzzer a short run (as many at once as there are
# cores), builds the unit tests with clang (Debug) and runs them, then builds and runs every test
# twice with g++: a Release build (with the benchmarks, so they keep building), and one under
# AddressSanitizer and UndefinedBehaviorSanitizer (RelWithDebInfo at -O1, with line tables); after
# the Release build's tests, builds the Debian package, checks it with lintian and runs the
# unpacked program (check-package.sh). Every build treats warnings as errors and links each layer
# alone (the layer link checks). Each fuzzer's whole log is kept in build-fuzz/logs/; an input
# that made one fail is saved in build-fuzz/crashes/, and the script says where.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-dependencies.sh" --tests
jobs="$(nproc)"
# Most end-to-end, serving and browser tests spend their time waiting (on the program's timers, a
# terminal's answer, sshd or the browser), not computing, so two more run than there are cores;
# twice the cores on a large machine starves the tests that measure a moment (30 at once on 15).
test_jobs=$((jobs + 2))

"$root/scripts/lint.sh"

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCAREER_FUZZ=ON \
  -DCAREER_TESTS=OFF -DCAREER_WERROR=ON >/dev/null
# The fuzzers alone: the programs are built (and tested) by the builds below.
mapfile -t fuzzers < <(basename -s .cpp "$root"/fuzz/*_fuzzer.cpp)
cmake --build "$build" -j "$jobs" --target "${fuzzers[@]}"
mkdir -p "$build/logs" "$build/crashes"
fuzz() {
  local name="$1" corpus status=0
  corpus="$(mktemp -d)"
  # The first directory gathers what this run finds; the seeds are only read.
  (cd "$corpus" && "$build/$name" -max_total_time=10 -max_len=4096 \
    -artifact_prefix="$build/crashes/$name-" "$corpus" "$root/fuzz/corpus/$name" \
    "$root/examples/sample") >"$build/logs/$name.log" 2>&1 || status=$?
  rm -rf "$corpus"
  return "$status"
}
# Each fuzzer is one process on one core for its 10 s, so as many run at once as there are cores.
failed=0
for ((first = 0; first < ${#fuzzers[@]}; first += jobs)); do
  batch=("${fuzzers[@]:first:jobs}") pids=()
  for name in "${batch[@]}"; do
    fuzz "$name" &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    name="${batch[i]}" log="$build/logs/${batch[i]}.log"
    if wait "${pids[i]}"; then
      echo "$name: $(grep -E '^Done [0-9]+ runs' "$log" || tail -n 1 "$log")"
    else
      cat "$log"
      echo "$name FAILED; its log is $log" >&2
      grep -E 'Test unit written to|artifact_prefix' "$log" | sed 's/^/  /' >&2 || true
      failed=1
    fi
  done
done
((failed == 0))

# The unit tests from the other compiler, unoptimised: clang's warnings and the Debug build type.
build="$root/build-clang"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCAREER_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target career_tests
ctest --test-dir "$build" -L unit --output-on-failure -j "$test_jobs"

for variant in test sanitize; do
  build="$root/build-$variant"
  sanitize=OFF bench=ON type=Release web=ON flags=()
  # The web program is the same WebAssembly whatever the host build, so it is built and
  # tested once, beside the Release build. Under the sanitizers, -O1 with line tables alone
  # (-g1): every frame of their reports still has its file and line, and it compiles in little
  # more than half the time of RelWithDebInfo's own -O2 -g.
  [[ "$variant" == sanitize ]] && sanitize=ON bench=OFF type=RelWithDebInfo web=OFF \
    flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG")
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DCAREER_WERROR=ON \
    -DCAREER_SANITIZE="$sanitize" -DCAREER_BENCH="$bench" -DCAREER_WEB="$web" "${flags[@]}" \
    >/dev/null
  cmake --build "$build" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$build" --output-on-failure -j "$test_jobs"
  # The package is built from the Release build: its stripped program, man pages and sample.
  if [[ "$variant" == test ]]; then
    "$root/scripts/check-package.sh" "$build"
  fi
done
