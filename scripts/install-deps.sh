#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the package and the demo
# need. With --demo: only those that building and running the program (and
# the demo's FTP server) need. Idempotent: packages already present are left
# alone.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libfreetype-dev fonts-pc libcurl4-openssl-dev libssh2-1-dev
  googletest libgtest-dev
  python3 python3-pyftpdlib
)
if [ "${1:-}" != "--demo" ]; then
  packages+=(
    libbenchmark-dev python3-openssl
    xvfb xdotool imagemagick x11-utils libxtst-dev libxdamage-dev
    curl time
    clang libclang-rt-14-dev clang-format
    desktop-file-utils appstream man-db dpkg-dev file fakeroot lintian
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
