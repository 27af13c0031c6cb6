#!/usr/bin/env bash
# Builds the Debian package in the given build directory, checks its man pages and the
# package with lintian, unpacks it into a scratch root and runs the unpacked program there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)"

for page in "$root"/docs/man/*.1; do
  warnings="$(groff -man -ww -z "$page" 2>&1)"
  if [[ -n "$warnings" ]]; then
    printf '%s\n' "$warnings" >&2
    exit 1
  fi
done

rm -f "$build"/career-reader_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package="$(echo "$build"/career-reader_*.deb)"
lintian --fail-on error "$package"

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
CAREER_PACKAGE_ROOT="$unpacked" ctest --test-dir "$build" -L package --output-on-failure \
  --no-tests=error
echo "package: $(basename "$package") built, lintian clean of errors, unpacked program ran"
