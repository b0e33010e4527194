#!/usr/bin/env bash
# Makes the Windows release in build-windows/:
#  - wexel-setup.exe, the installer (NSIS, scripts/windows/wexel.nsi): for
#    one user, no administrator, Start-menu shortcut and uninstall entry;
#  - wexel-windows.zip, the same files to unpack by hand: wexel.exe,
#    wexel.com and LEESMIJ.txt (CR LF line ends, for Notepad).
# WEXEL_WINDOWS_TESTS=1 builds the test programs too (scripts/test-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
bash scripts/build-windows.sh
staging="$(mktemp -d)"
trap 'rm -rf "$staging"' EXIT
cp build-windows/wexel.exe build-windows/wexel.com "$staging/"
# LEESMIJ in two forms: lines marked "@zip" only in the zip (unpack, start
# wexel.exe), lines marked "@setup" only in the installed one.
leesmij_for() {
  local keep="$1" drop="$2"
  sed -e "/^@$drop\( \|\$\)/d" -e "s/^@$keep \?//" -e 's/$/\r/' scripts/windows/LEESMIJ.txt
}
mkdir "$staging/zip"
cp build-windows/wexel.exe build-windows/wexel.com "$staging/zip/"
leesmij_for zip setup > "$staging/zip/LEESMIJ.txt"
leesmij_for setup zip > "$staging/LEESMIJ.txt"
rm -f build-windows/wexel-windows.zip
(cd "$staging/zip" && /usr/bin/python3 -m zipfile -c "$root/build-windows/wexel-windows.zip" \
  wexel.exe wexel.com LEESMIJ.txt)

# The version of project(), the one place it is set; four parts for Windows.
version="$(sed -n 's/^project(wexel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
quad="$version"
while [ "$(echo "$quad" | tr -cd . | wc -c)" -lt 3 ]; do quad="$quad.0"; done
makensis -V2 -DVERSION="$version" -DVERSION_QUAD="$quad" -DFILES="$staging" \
  -DICON="$root/build-windows/generated/windows/wexel.ico" \
  -DOUTFILE="$root/build-windows/wexel-setup.exe" scripts/windows/wexel.nsi
echo "build-windows/wexel-setup.exe"
echo "build-windows/wexel-windows.zip"
