#!/usr/bin/env bash
# Fails, naming the file and line, where a folder of src/ includes a folder above it. Each
# layer may include only the layers listed after it (and itself); the libraries link the same
# way, but a header-only use would slip past the linker through the shared include root.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A allowed=(
  [pc]="pc"
  [host]="host pc"
  [terminal]="terminal pc"
  [web]="web pc"
  [resume]="resume pc"
  [console]="console pc"
  [window]="window console pc"
  [sections]="sections window console resume pc"
  [browser]="browser window console resume pc"
  [notices]="notices window console pc"
  [check]="check resume pc"
  [show]="show sections browser window console resume pc"
  [import]="import check host resume pc"
  [publish]="publish check host resume pc"
  [program]="program check sections browser notices window console resume pc"
)

status=0
while IFS=: read -r file line text; do
  layer="${file%%/*}"
  target="$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$text")"
  if [[ -z "${allowed[$layer]+set}" ]]; then
    echo "src/$file:$line: folder $layer has no place in the layers (scripts/check-layers.sh)"
    status=1
  elif [[ "$file" == *_test.cpp && "$target" == support ]]; then
    continue  # a unit test may use the shared test machines
  elif [[ " ${allowed[$layer]} " != *" $target "* ]]; then
    echo "src/$file:$line: $layer/ includes $target/, which is not below it"
    status=1
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^\s*#\s*include\s+"[^/"]+/' . |
  sed 's|^\./||' | grep -v -E '^(web_)?main\.cpp:')

# The emulated PC stands on the language alone: no POSIX or curses header.
if grep -rn --include='*.h' --include='*.cpp' -E '#\s*include\s+<(unistd|fcntl|signal|termios|poll|dirent|curses|ncurses|term)\.h>|#\s*include\s+<sys/' pc; then
  echo "pc/ must not include POSIX or curses headers (above)"
  status=1
fi
[[ "$status" -eq 0 ]] && echo "layers: every include points down"
exit "$status"
