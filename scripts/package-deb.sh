#!/usr/bin/env bash
# Builds the Debian package with CPack in build-deb/ (its dependencies found
# from the binary by dpkg-shlibdeps, not written by hand), checks it with
# lintian (any error fails), validates its AppStream file, and runs --version of the binary unpacked from
# the package into a temporary folder. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# Debian's own compiler and linker flags, hardening included.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# Only the program is built: the package holds nothing else. The build type
# is the project's own (its symbols are stripped from the package).
cmake -S . -B build-deb -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$CXXFLAGS $CPPFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
  -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS" \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DWEXEL_BENCH=OFF -DWEXEL_FUZZ_REPLAY=OFF >/dev/null
cmake --build build-deb --target wexel
rm -f build-deb/wexel_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
deb=$(ls build-deb/wexel_*.deb)

lintian --fail-on error --tag-display-limit 0 "$deb"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg -x "$deb" "$unpacked"
"$unpacked/usr/bin/wexel" --version
ls "$unpacked"/usr/lib/*/wexel/wexel_window.so
# Software centres read the AppStream file; an invalid one hides the program.
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
dpkg-deb --field "$deb" Depends Recommends
echo "$deb"
