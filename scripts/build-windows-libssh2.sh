#!/usr/bin/env bash
# Builds a static libssh2 for 64-bit Windows on OpenSSL's libcrypto
# (scripts/build-windows-openssl.sh), once per pair of source versions, into
# ${WEXEL_CACHE:-$HOME/.cache/wexel}/libssh2-<version>-openssl-<version>-mingw64:
# lib/ holds libssh2.a and libcrypto.a, include/ their headers. Prints that
# folder. Later runs find it there and build nothing.
#
# The source is Debian 13's libssh2 package (1.11.1): Debian 12's 1.10.0 has
# no rsa-sha2, so it reaches today's OpenSSH servers only through ECDSA or
# ed25519 host keys. Debian 13's source list is kept in a folder of its own
# in the cache, read by apt for this one package only: the machine's own
# sources stay as they are, so no binary package and no other source
# package (curl's, openssl's) ever comes from Debian 13.
#
# Crypto on OpenSSL, not Windows' own CNG (WinCNG), for two reasons:
#  - WinCNG cannot be tested here: Wine 8's bcrypt has no DH algorithm, no
#    raw RSA (the fallback libssh2 uses for DH) and only stubs for
#    BCryptSecretAgreement/BCryptDeriveKey (ECDH), so every key exchange
#    fails under Wine, whatever the method;
#  - on Windows itself WinCNG has no ed25519 host keys and no curve25519
#    key exchange: a server that offers only those (hardened setups do)
#    could not be reached, and the two platforms would negotiate differently
#    with more servers.
# The price is build time, once per machine. Measured on the shared 2-core
# machine with a load average of about 30 (other builds): OpenSSL 31 min
# (5.4 min of processor time), libssh2 3.5 min (38 s of processor time); on
# a quiet 2-core machine that is about 3 and 1 minutes. With both cached the
# script takes about 12 s. The program grows by about 3 MB (libcrypto).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${WEXEL_CACHE:-$HOME/.cache/wexel}"

openssl_dir="$(bash "$root/scripts/build-windows-openssl.sh")"
openssl_version="$(basename "$openssl_dir" | sed 's/^openssl-\(.*\)-mingw64$/\1/')"

# Debian 13's source index, private to this script; fetched again after a week
# so that security updates arrive.
state="$cache/debian-13-sources"
mkdir -p "$state/sources.list.d" "$state/lists/partial" "$state/cache/archives/partial"
cat >"$state/sources.list.d/trixie-src.sources" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: trixie trixie-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: trixie-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$state/sources.list.d"
  -o Dir::State::Lists="$state/lists" -o Dir::Cache="$state/cache")
# shellcheck source=windows/debian-source.sh
. "$root/scripts/windows/debian-source.sh"
if [ -z "$(find "$state/lists" -maxdepth 1 -name '*_Sources*' -mtime -7 2>/dev/null)" ]; then
  apt-get "${apt_options[@]}" update -qq >&2
fi

versions="$(source_versions libssh2)"
if [ -z "$versions" ]; then
  echo "build-windows-libssh2: no libssh2 source package in Debian 13's index" >&2
  exit 1
fi
# One build at a time on a machine (its engineers share the cache); the
# others wait, then find it built.
exec 9>"$cache/libssh2.lock"
flock 9
work="$(mktemp -d "$cache/libssh2-build.XXXXXX")"
trap 'rm -rf "$work"' EXIT
version=""
for candidate in $versions; do
  prefix="$cache/libssh2-${candidate}-openssl-${openssl_version}-mingw64"
  if [ -f "$prefix/lib/libssh2.a" ]; then
    echo "$prefix"
    exit 0
  fi
  if (cd "$work" && fetch_source libssh2 "$candidate"); then
    version="$candidate"
    break
  fi
done
if [ -z "$version" ]; then
  echo "build-windows-libssh2: no libssh2 source could be fetched" >&2
  exit 1
fi
prefix="$cache/libssh2-${version}-openssl-${openssl_version}-mingw64"
src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libssh2-*' | head -n 1)"

# (Under MinGW, CMake's FindOpenSSL takes libcrypto from LIB_EAY.)
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-posix.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix.partial" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
  -DCRYPTO_BACKEND=OpenSSL -DOPENSSL_INCLUDE_DIR="$openssl_dir/include" \
  -DOPENSSL_CRYPTO_LIBRARY="$openssl_dir/lib/libcrypto.a" -DLIB_EAY="$openssl_dir/lib/libcrypto.a" \
  -DENABLE_ZLIB_COMPRESSION=OFF -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON \
  >&2
cmake --build "$work/build" -j "$(nproc)" >&2
rm -rf "$prefix.partial"
cmake --install "$work/build" >&2
rm -rf "$prefix.partial/share"
cp "$openssl_dir/lib/libcrypto.a" "$prefix.partial/lib/"
cp -r "$openssl_dir/include/openssl" "$prefix.partial/include/"
cp "$src/COPYING" "$prefix.partial/COPYING.libssh2"
cp "$openssl_dir/LICENSE.txt" "$prefix.partial/LICENSE.openssl.txt"
rm -rf "$prefix"
mv "$prefix.partial" "$prefix"
echo "$prefix"
