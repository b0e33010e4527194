#!/usr/bin/env bash
# Builds a static libcurl for 64-bit Windows (Schannel for TLS) from Debian's
# curl source package, once per source version, into
# ${WEXEL_CACHE:-$HOME/.cache/wexel}/curl-<version>-mingw64. Prints that
# folder. Later runs find it there and build nothing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${WEXEL_CACHE:-$HOME/.cache/wexel}"

version="$(apt-cache showsrc curl | awk '/^Version:/ {print $2}' | sort -V | tail -n 1)"
if [ -z "$version" ]; then
  echo "build-windows-curl: no curl source package known to apt" >&2
  exit 1
fi
prefix="$cache/curl-${version}-mingw64"
if [ -f "$prefix/lib/libcurl.a" ]; then
  echo "$prefix"
  exit 0
fi

work="$(mktemp -d "$cache/curl-build.XXXXXX" 2>/dev/null || { mkdir -p "$cache"; mktemp -d "$cache/curl-build.XXXXXX"; })"
trap 'rm -rf "$work"' EXIT
(
  cd "$work"
  apt-get source -qq "curl=$version" >/dev/null
) >&2
src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'curl-*' | head -n 1)"

# HTTP stays on: a Debian patch makes the FTP code call into http.c.
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-posix.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix.partial" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
  -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_WINDOWS_SSPI=ON \
  -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none \
  -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF \
  -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF -DCURL_USE_LIBPSL=OFF -DCURL_USE_GSSAPI=OFF \
  -DENABLE_UNIX_SOCKETS=OFF \
  -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON -DCURL_DISABLE_TELNET=ON -DCURL_DISABLE_DICT=ON \
  -DCURL_DISABLE_FILE=ON -DCURL_DISABLE_TFTP=ON -DCURL_DISABLE_GOPHER=ON -DCURL_DISABLE_POP3=ON \
  -DCURL_DISABLE_IMAP=ON -DCURL_DISABLE_SMTP=ON -DCURL_DISABLE_RTSP=ON -DCURL_DISABLE_MQTT=ON \
  -DCURL_DISABLE_SMB=ON -DCURL_DISABLE_COOKIES=ON -DCURL_DISABLE_ALTSVC=ON -DCURL_DISABLE_HSTS=ON \
  >&2
cmake --build "$work/build" -j "$(nproc)" >&2
cmake --install "$work/build" >&2
rm -rf "$prefix"
mv "$prefix.partial" "$prefix"
echo "$prefix"
