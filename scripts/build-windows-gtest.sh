#!/usr/bin/env bash
# Builds GoogleTest for 64-bit Windows from Debian's /usr/src/googletest,
# once per package version, into
# ${WEXEL_CACHE:-$HOME/.cache/wexel}/googletest-<version>-mingw64. Prints
# that folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${WEXEL_CACHE:-$HOME/.cache/wexel}"

version="$(dpkg-query -W -f='${Version}' googletest)"
prefix="$cache/googletest-${version}-mingw64"
if [ -f "$prefix/lib/libgtest.a" ]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$cache"
work="$(mktemp -d "$cache/googletest-build.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cmake -S /usr/src/googletest -B "$work" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-posix.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix.partial" \
  -DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF -Dgtest_force_shared_crt=ON >&2
cmake --build "$work" >&2
cmake --install "$work" >&2
rm -rf "$prefix"
mv "$prefix.partial" "$prefix"
echo "$prefix"
