#!/usr/bin/env bash
# Fails, naming the file and line, where a layer includes a folder it may not use. The layers
# are the career_layer() lines of CMakeLists.txt and cmake/*.cmake, the one table of them: each
# layer may include itself, the layers its line names and everything below those. Both include forms are checked,
# "layer/file.h" and <layer/file.h>, since every layer's include root holds all of src/. A unit
# test (src/**/*_test.cpp) may also use the shared test machines of tests/support/. The link
# checks (LIBRARY_link_check, built with the tests) hold calls to the same table.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# The table: "library folder uses..." for each career_layer() call, one line each.
table="$(cat CMakeLists.txt cmake/*.cmake | sed -E 's/#.*//' | tr '\n' ' ' | grep -oE 'career_layer\([^)]*\)' |
  sed -E 's/career_layer\(\s*//; s/\s*\)$//; s/\s+/ /g')"
[[ -n "$table" ]] || { echo "CMakeLists.txt holds no career_layer() lines" >&2; exit 1; }
# A layer's row may stand in more than one build (as each build defines it), once in the table.
table="$(sort -u <<<"$table")"

declare -A folder_of=()  # library -> folder
declare -A uses=()       # folder name -> the folder names its line names
while read -r library folder rest; do
  folder_of[$library]="$folder"
done <<<"$table"
while read -r library folder rest; do
  names=""
  for used in $rest; do
    [[ -n "${folder_of[$used]+set}" ]] && names+=" $(basename "${folder_of[$used]}")"
  done
  uses[$(basename "$folder")]="$names"
done <<<"$table"

# Everything a layer may include: itself and, transitively, what it uses.
declare -A allowed=()
closure() {
  local layer="$1" seen="$2" used
  [[ " $seen " == *" $layer "* ]] && { echo "$seen"; return; }
  seen+=" $layer"
  for used in ${uses[$layer]}; do seen="$(closure "$used" "$seen")"; done
  echo "$seen"
}
for layer in "${!uses[@]}"; do allowed[$layer]="$(closure "$layer" "") "; done

status=0
folders=()
for library in "${!folder_of[@]}"; do
  [[ -d "${folder_of[$library]}" ]] && folders+=("${folder_of[$library]}")
done
# A folder of src/ that the table leaves out has no place in the layers.
for folder in src/*/; do
  folder="${folder%/}"
  if [[ -z "${uses[$(basename "$folder")]+set}" ]]; then
    echo "$folder: has no career_layer() line in CMakeLists.txt, so no place in the layers"
    status=1
  fi
done

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^/">]+)/'
while IFS=: read -r file line text; do
  layer="${file#*/}"  # src/LAYER/... or tests/LAYER/...
  layer="${layer%%/*}"
  [[ "$text" =~ $include ]] || continue
  target="${BASH_REMATCH[1]}"
  if [[ -z "${uses[$target]+set}" ]]; then
    [[ -d "src/$target" || -d "tests/$target" ]] || continue  # not one of the project's folders
  elif [[ "${allowed[$layer]}" == *" $target "* ]]; then
    continue
  fi
  [[ "$file" == src/*_test.cpp && "$target" == support ]] && continue
  echo "$file:$line: $layer/ includes $target/, which it may not use (CMakeLists.txt, career_layer)"
  status=1
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^\s*#\s*include\s*["<][^/">]+/' \
  "${folders[@]}")

# The emulated PC stands on the language alone: no POSIX or curses header.
if grep -rn --include='*.h' --include='*.cpp' -E '#\s*include\s*<(unistd|fcntl|signal|termios|poll|dirent|curses|ncurses|term)\.h>|#\s*include\s*<sys/' src/pc; then
  echo "src/pc/ must not include POSIX or curses headers (above)"
  status=1
fi
[[ "$status" -eq 0 ]] && echo "layers: every include points down"
exit "$status"
