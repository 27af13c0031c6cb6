#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --tests, testing) needs, where missing.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libncurses-dev)
if [[ "${1:-}" == "--tests" ]]; then
  # clang and its runtime libraries for the fuzzers (libFuzzer, the sanitizers).
  packages+=(libgtest-dev libgmock-dev libvterm-dev libbenchmark-dev clang libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if ((${#missing[@]})); then
  sudo=""
  [[ "$(id -u)" -ne 0 ]] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
