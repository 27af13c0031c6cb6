#!/usr/bin/env bash
# scripts/check-layers.sh on a copy of the tree: clean as it stands, and failing, with the file
# and line, for each kind of include that points where its layer may not go.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fresh_copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/scripts" "$scratch/tree/tests"
  cp "$root/CMakeLists.txt" "$scratch/tree/"
  cp -r "$root/cmake" "$scratch/tree/"
  cp "$root/scripts/check-layers.sh" "$scratch/tree/scripts/"
  cp -r "$root/src" "$scratch/tree/"
  cp -r "$root/tests/support" "$root/tests/e2e" "$scratch/tree/tests/"
}

failures=0
# expect_failure NAME FILE LINE-TO-ADD EXPECTED-MESSAGE
expect_failure() {
  local name="$1" file="$2" line="$3" expected="$4" output
  fresh_copy
  mkdir -p "$(dirname "$scratch/tree/$file")"
  printf '%s\n' "$line" >>"$scratch/tree/$file"
  if output="$("$scratch/tree/scripts/check-layers.sh" 2>&1)"; then
    echo "FAILED $name: passed the check"
    failures=$((failures + 1))
  elif [[ "$output" != *"$expected"* ]]; then
    echo "FAILED $name: said \"$output\", not \"$expected\""
    failures=$((failures + 1))
  else
    echo "ok $name"
  fi
}

fresh_copy
if ! "$scratch/tree/scripts/check-layers.sh" >/dev/null; then
  echo "FAILED the tree as it stands does not pass"
  failures=$((failures + 1))
fi

lines="$(wc -l <"$root/src/pc/keyboard.cpp")"
expect_failure AngleIncludeUpwards src/pc/keyboard.cpp '#include <window/frame.h>' \
  "src/pc/keyboard.cpp:$((lines + 1)): pc/ includes window/"
expect_failure QuotedIncludeUpwards src/window/frame.h '#include "program/main_menu.h"' \
  "window/ includes program/"
expect_failure IncludeOfALayerBesideIt src/terminal/renderer.cpp '#include "host/real_clock.h"' \
  "terminal/ includes host/"
expect_failure ProgramIncludesTheTerminal src/program/main_menu.cpp \
  '#  include "terminal/terminal.h"' "program/ includes terminal/"
expect_failure TestSupportIncludesTheEndToEndHarness tests/support/null_display.h \
  '#include "e2e/pty_session.h"' "support/ includes e2e/"
expect_failure CodeOutsideATestUsesTheTestMachines src/console/console.cpp \
  '#include "support/test_machine.h"' "console/ includes support/"
expect_failure WebPlatformIncludesTheTerminal src/web/page.h '#include "terminal/terminal.h"' \
  "web/ includes terminal/"
expect_failure FolderWithoutARow src/stray/stray.cpp '#include "pc/keyboard.h"' \
  "src/stray: has no career_layer() line"
expect_failure PosixHeaderInTheEmulatedPc src/pc/keyboard.cpp '#include <unistd.h>' \
  "must not include POSIX"

exit $((failures > 0))
