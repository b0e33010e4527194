#!/usr/bin/env bash
# Builds the Windows program build-windows/wexel.exe (x86-64, static, a
# window program, with its icon, manifest and version information) and its
# console companion wexel.com with mingw-w64, and with WEXEL_WINDOWS_TESTS=1
# also the unit tests wexel_tests.exe and the test helpers. Installs what it needs;
# libcurl, libssh2 (on OpenSSL) and GoogleTest for Windows are built once and kept in
# ${WEXEL_CACHE:-$HOME/.cache/wexel}.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

bash scripts/install-deps.sh
bash scripts/install-windows-deps.sh

# The glyph table comes from the native build's generator (FreeType and the
# VGA font are Linux packages).
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja >/dev/null
fi
cmake --build build --target wexel_glyph_table
glyphs="$root/build/generated/glyph_table.cpp"

curl_dir="$(bash scripts/build-windows-curl.sh)"
libssh2_dir="$(bash scripts/build-windows-libssh2.sh)"
gtest_args=()
if [ "${WEXEL_WINDOWS_TESTS:-0}" = 1 ]; then
  gtest_args=(-DWEXEL_GTEST_DIR="$(bash scripts/build-windows-gtest.sh)")
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-windows -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-posix.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DWEXEL_CURL_DIR="$curl_dir" -DWEXEL_LIBSSH2_DIR="$libssh2_dir" -DWEXEL_GLYPH_SOURCE="$glyphs" \
  "${launcher[@]}" "${gtest_args[@]}" >/dev/null
targets=(wexel)
if [ "${WEXEL_WINDOWS_TESTS:-0}" = 1 ]; then
  targets+=(wexel_tests wexel_wine_launcher wexel_bridge_editor wexel_window_probe)
fi
cmake --build build-windows --target "${targets[@]}"

# Only Windows' own DLLs may be imported: the programs are handed over alone.
for program in wexel.exe wexel.com; do
  imports="$(x86_64-w64-mingw32-objdump -p "build-windows/$program" | awk '/DLL Name:/ {print $3}' | sort -u)"
  for dll in $imports; do
    case "$(echo "$dll" | tr '[:upper:]' '[:lower:]')" in
      kernel32.dll|user32.dll|gdi32.dll|shell32.dll|ole32.dll|advapi32.dll|msvcrt.dll|ws2_32.dll|crypt32.dll|bcrypt.dll|secur32.dll|winmm.dll|api-ms-win-*) ;;
      *) echo "build-windows: $program imports $dll" >&2; exit 1 ;;
    esac
  done
done
echo "build-windows/wexel.exe"
echo "build-windows/wexel.com"
