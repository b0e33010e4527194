#!/usr/bin/env bash
# Installs what the Windows build and its tests under Wine need: the
# mingw-w64 compiler with posix threads, Wine, the tools to fetch and build
# Debian's curl, openssl and libssh2 source packages (OpenSSL's Configure is
# Perl), rsvg-convert (the icon from the SVG) and NSIS (the installer).
# Idempotent.
set -euo pipefail

packages=(g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev debian-archive-keyring perl make librsvg2-bin nsis)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

# libcurl and OpenSSL for Windows are built from Debian's own sources (with
# Debian's patches), so the source entries must be known to apt. (libssh2's
# newer source comes from Debian 13 through a source index of its own:
# scripts/build-windows-libssh2.sh.)
sources=/etc/apt/sources.list.d/wexel-deb-src.sources
need_update=0
if [ ! -f "$sources" ]; then
  "${sudo_cmd[@]}" tee "$sources" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi
if ! apt-cache showsrc curl >/dev/null 2>&1 || [ -z "$(apt-cache showsrc curl 2>/dev/null)" ]; then
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ "$need_update" -eq 1 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
