#!/usr/bin/env bash
# Makes the release zip for Windows: build-windows/wexel-windows.zip with
# wexel.exe and LEESMIJ.txt (CR LF line ends, for Notepad).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh
staging="$(mktemp -d)"
trap 'rm -rf "$staging"' EXIT
cp build-windows/wexel.exe "$staging/wexel.exe"
sed 's/$/\r/' scripts/windows/LEESMIJ.txt > "$staging/LEESMIJ.txt"
rm -f build-windows/wexel-windows.zip
(cd "$staging" && /usr/bin/python3 -m zipfile -c "$OLDPWD/build-windows/wexel-windows.zip" wexel.exe LEESMIJ.txt)
echo "build-windows/wexel-windows.zip"
