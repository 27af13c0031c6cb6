#!/usr/bin/env bash
# Takes the README's screenshots from a real terminal emulator: xterm under Xvfb, in DejaVu
# Sans Mono (it has every code page 437 glyph the screens use), running the built program on
# the bundled sample. Keys go in through xdotool; each picture is the xterm window alone.
#   scripts/take-screenshots.sh [BUILD_DIR]        (default: build; pictures in docs/images/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
images="$root/docs/images"
program="$build/career-reader"
[[ -x "$program" ]] || { echo "no program at $program: build first" >&2; exit 1; }
for tool in Xvfb xterm xdotool xwd xwdtopnm pnmtopng; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-dependencies.sh --screenshots" >&2; exit 1; }
done

scratch="$(mktemp -d)"
xvfb_pid="" xterm_pid=""
cleanup() {
  [[ -n "$xterm_pid" ]] && kill "$xterm_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and tells its number.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$scratch/display")"

LANG=C.UTF-8 xterm -name career-shots -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 13 \
  -bg black -fg grey -tn xterm-256color -xrm 'XTerm*allowSendEvents: true' \
  -xrm 'XTerm*cursorBlink: false' -xrm 'XTerm*forceBoxChars: true' -e sh -c "cd '$root/examples/sample' && exec '$program'" &
xterm_pid=$!
window="$(xdotool search --sync --classname career-shots | head -n 1)"

press() {  # keys, then time for the screen to settle (windows grow at the PC's pace)
  for key in "$@"; do
    xdotool key --window "$window" "$key" 2>/dev/null  # it warns about Xvfb's focus
    sleep 0.3
  done
  sleep 1.5
}
shoot() {
  xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$images/$1.png"
  echo "docs/images/$1.png"
}

sleep 3.5              # the one-second pause and the start-up notice growing
press space            # past the notice
shoot main-menu
press Return Down Down Down Return space space space  # Work Experience: all four windows
shoot section-cascade
press space Down Down Return  # close them; Return to Main Menu
press Up Up Up Up Return      # Browse Resume
shoot browser
