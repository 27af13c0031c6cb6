#!/usr/bin/env bash
# Builds Career Reader and runs it on the bundled sample resume.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-dependencies.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCAREER_TESTS=OFF >/dev/null
cmake --build "$root/build"
cd "$root/examples/sample"
exec "$root/build/career-reader"
