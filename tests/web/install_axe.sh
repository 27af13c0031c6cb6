#!/usr/bin/env bash
# Installs the pinned axe-core from the npm registry into DIR (a folder of the build tree, never
# committed) for the web tests, unless that version is there already; prints where its script is.
#   install_axe.sh DIR
set -euo pipefail
version=4.14.1
dir="$1"
script="$dir/node_modules/axe-core/axe.min.js"
installed="$(sed -n 's/^ *"version": *"\([^"]*\)".*/\1/p' "$dir/node_modules/axe-core/package.json" \
  2>/dev/null | head -n 1 || true)"
if [[ "$installed" != "$version" || ! -f "$script" ]]; then
  mkdir -p "$dir"
  npm install --prefix "$dir" --no-save --no-package-lock --no-audit --no-fund --loglevel=error \
    "axe-core@$version" >/dev/null
fi
echo "$script"
