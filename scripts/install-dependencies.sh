#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --tests, testing) needs, where missing.
set -euo pipefail

# libncurses-dev: the terminfo headers and libtinfo (nothing of curses itself is linked).
# libcpp-httplib-dev: the web server of career-publish --serve; zlib1g-dev: the gzip size its
# summary gives.
packages=(cmake ninja-build g++ pkg-config libncurses-dev libutf8proc-dev
  nlohmann-json3-dev nettle-dev libpng-dev libcpp-httplib-dev zlib1g-dev)
# --screenshots: what scripts/take-screenshots.sh needs: a virtual X server, a real terminal
# emulator, a font with the code page 437 glyphs, a key sender and a picture converter.
if [[ "${1:-}" == "--screenshots" ]]; then
  packages+=(xvfb xterm fonts-dejavu-core xdotool x11-apps netpbm)
fi
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(libgtest-dev libgmock-dev libvterm-dev libbenchmark-dev)
  # ncurses-term: terminfo entries the tests run on (vt100).
  packages+=(ncurses-term)
  # The style and layer checks: clang-tidy 15 is Debian 12's first with misc-const-correctness.
  packages+=(clang-format clang-tidy-15)
  # The serving tests' real SSH server and client; the package tests' tools.
  packages+=(openssh-server openssh-client dpkg-dev file lintian groff-base)
  # clang and its runtime libraries for the fuzzers (libFuzzer, the sanitizers).
  packages+=(clang libclang-rt-14-dev)
  # The web program (em++, the VGA font and PIL to draw its glyph bitmap) and its tests
  # (headless Chromium driven through WebDriver).
  packages+=(emscripten fonts-pc python3-pil chromium chromium-driver python3-selenium)
  # The page script's own tests (node --test), and npm for the web tests' pinned axe-core
  # (Debian's npm, unless the machine's node brought its own: the two do not install side by
  # side).
  packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

# --web-bench: what bench/run-web-bench.sh needs beside the build: headless Chromium driven
# through WebDriver, and npm to fetch the pages it is measured beside and Lighthouse (Debian's,
# unless the machine's node brought its own: the two do not install side by side; those
# packages need Node 20, newer than Debian 12's).
if [[ "${1:-}" == "--web-bench" ]]; then
  packages+=(chromium chromium-driver python3-selenium)
  command -v npm >/dev/null || packages+=(npm)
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
  # The tests start sshd themselves, on 127.0.0.1 only; the system one that installing the
  # package may have started on port 22 is stopped and kept from starting again.
  if [[ " ${missing[*]} " == *" openssh-server "* ]]; then
    if [[ -d /run/systemd/system ]]; then
      $sudo systemctl disable --now ssh.service ssh.socket >/dev/null 2>&1 || true
    else
      $sudo service ssh stop >/dev/null 2>&1 || true
      $sudo update-rc.d ssh disable >/dev/null 2>&1 || true
    fi
  fi
fi
