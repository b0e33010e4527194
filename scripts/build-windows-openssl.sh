#!/usr/bin/env bash
# Builds OpenSSL's libcrypto, static, for 64-bit Windows from Debian 12's
# openssl source package (Debian's patches and security fixes), once per
# source version, into ${WEXEL_CACHE:-$HOME/.cache/wexel}/openssl-<version>-mingw64.
# Prints that folder. It is the crypto under libssh2 (scripts/build-windows-libssh2.sh
# says why not Windows' own); the program's TLS stays with Schannel.
#
# Only what SSH needs is built: no libssl, no apps, no engines or loadable
# modules, no configuration file read at start-up (a Windows program
# would look for one in a folder that any user may be able to create).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${WEXEL_CACHE:-$HOME/.cache/wexel}"
# shellcheck source=windows/debian-source.sh
. "$root/scripts/windows/debian-source.sh"

versions="$(source_versions openssl)"
if [ -z "$versions" ]; then
  echo "build-windows-openssl: no openssl source package known to apt" >&2
  exit 1
fi
mkdir -p "$cache"
# One build at a time on a machine (its engineers share the cache); the
# others wait, then find it built.
exec 9>"$cache/openssl.lock"
flock 9
work="$(mktemp -d "$cache/openssl-build.XXXXXX")"
trap 'rm -rf "$work"' EXIT
version=""
for candidate in $versions; do
  if [ -f "$cache/openssl-${candidate}-mingw64/lib/libcrypto.a" ]; then
    echo "$cache/openssl-${candidate}-mingw64"
    exit 0
  fi
  if (cd "$work" && fetch_source openssl "$candidate"); then
    version="$candidate"
    break
  fi
done
if [ -z "$version" ]; then
  echo "build-windows-openssl: no openssl source could be fetched" >&2
  exit 1
fi
prefix="$cache/openssl-${version}-mingw64"
src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'openssl-*' | head -n 1)"

# (A list joined by && because a failing step inside "|| {...}" would not stop the subshell.)
(
  cd "$src" &&
    CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar RANLIB=x86_64-w64-mingw32-ranlib \
      RC=x86_64-w64-mingw32-windres \
      ./Configure mingw64 --prefix="$prefix" --libdir=lib \
      no-shared no-module no-dso no-engine no-legacy no-autoload-config no-tests \
      no-ssl no-tls no-dtls no-comp no-ocsp no-cmp no-ct no-cms no-ts no-srp no-psk \
      no-rfc3779 no-ec2m no-dsa no-des no-idea no-seed no-camellia no-aria no-sm2 no-sm3 no-sm4 \
      no-rc2 no-rc4 no-rc5 no-md2 no-md4 no-mdc2 no-whirlpool no-siphash no-bf no-cast \
      no-ui-console no-err &&
    make -j "$(nproc)" build_generated &&
    make -j "$(nproc)" libcrypto.a
) >"$work/build.log" 2>&1 || {
  tail -n 40 "$work/build.log" >&2
  echo "build-windows-openssl: the build failed" >&2
  exit 1
}

rm -rf "$prefix.partial"
mkdir -p "$prefix.partial/lib" "$prefix.partial/include/openssl"
cp "$src/libcrypto.a" "$prefix.partial/lib/"
cp "$src"/include/openssl/*.h "$prefix.partial/include/openssl/"
cp "$src/LICENSE.txt" "$prefix.partial/"
rm -rf "$prefix"
mv "$prefix.partial" "$prefix"
echo "$prefix"
