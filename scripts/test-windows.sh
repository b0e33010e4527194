#!/usr/bin/env bash
# Builds the Windows program, its unit tests and the installer
# (scripts/package-windows.sh) and runs them under Wine: wexel_tests.exe,
# then the end-to-end tests against the Windows program through
# scripts/wexel-wine (the installer's round trip among them). One Wine prefix
# per run, its server kept running for the whole run.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

WEXEL_WINDOWS_TESTS=1 bash scripts/package-windows.sh

prefix="$(mktemp -d "${TMPDIR:-/tmp}/wexel-wine-prefix.XXXXXX")"
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No Linux menu entries for the installer's shortcut in the real home folder.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
desktop_holder=""
desktop_xvfb=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  for pid in $desktop_holder $desktop_xvfb; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$prefix"
}
trap cleanup EXIT
start=$SECONDS
# The prefix is made in full (wineboot, then its server ends), then a
# server is started that stays for the whole run.
wineboot -i >/dev/null 2>&1
wineserver -w
wineserver -p

# Wine's desktop belongs to the X display of the process that made it (or
# to none) and breaks when that display goes. The window tests each bring an
# Xvfb of their own and end it, so the desktop is made first, on an Xvfb
# that lives for the whole run, and held by a Notepad nobody looks at.
display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
desktop_xvfb=$!
for _ in $(seq 200); do [ -s "$display_file" ] && break; sleep 0.05; done
desktop_display=":$(head -n 1 "$display_file")"
rm -f "$display_file"
DISPLAY="$desktop_display" wine notepad >/dev/null 2>&1 &
desktop_holder=$!
DISPLAY="$desktop_display" timeout 60 xdotool search --sync --name Notepad >/dev/null

echo "test-windows: Wine prefix ready in $((SECONDS - start)) s"

# Unit tests that cannot hold under Wine, by reason. They run on a real
# Windows machine.
#  - Wine keeps no access lists on files (it accepts an owner-only list and
#    drops it), so the owner-only checks fail there:
wine_no_acl=(
  Files.CopyReplacesTargetWithOwnerOnlyCopy
  Files.WriteFileAtomically
  LineWriter.LinesEndWithCrLfAndRawBytesStayRaw
  SettingsRewrite.ChangesTheLineAndCopiesToAppData
  SettingsRewrite.LeftoverRewriteFileIsReplaced
  ProfileStore.SavingAsNewAppendsTheCurrentLastRecord
  EditorTest.InsertThenF2OrCtrlECopiesTheSettingsFileToTheStartFolder
  FtpScriptTest.EmptyPasswordKeepsTheBlankAndScriptIsPrivate
  PageVersionsTest.NewestTwentyAreKeptOwnerOnly
)
#  - the links' stand-in opener replaces xdg-open on the Linux PATH, which
#    the Windows program does not use (ShellExecuteW):
linux_opener=(
  'HelpPages.*Opens*'
  'HelpPages.HoldingTheButtonDownOpensTheLinkOnce'
  'TechnicalHelp.AnyKeyReturnsToTheForm*'
  'HelpPages.TheCodesDocumentStaysWhileTheViewerRuns'
)
excluded="$(IFS=:; echo "${wine_no_acl[*]}:${linux_opener[*]}")"
start=$SECONDS
# A folder of its own for the tests' temporary files.
unit_temp="$(mktemp -d)"
WEXEL_WINE_TEMP="$unit_temp" wine build-windows/wexel_wine_launcher.exe "$root/build-windows/wexel_tests.exe" \
  --gtest_filter="-$excluded" --gtest_brief=1
rm -rf "$unit_temp"
echo "test-windows: unit tests in $((SECONDS - start)) s"

# The end-to-end tests, unchanged, against the Windows program. The TLS
# certificate check, file modes, /proc and the kill test skip themselves
# with the reason (fixtures.ON_WINDOWS).
export WEXEL_BINARY="$root/scripts/wexel-wine"
export WEXEL_PLATFORM=windows
start=$SECONDS
cd tests
# Two streams, as ctest -j2 runs them on Linux: the files that open windows
# (each test on an Xvfb of its own, all on Wine's one desktop) one after
# another in the first, the others in the second.
logs="$(mktemp -d)"
run_stream() {
  local status=0
  for test_file in "$@"; do
    local name="${test_file%.py}"
    if /usr/bin/python3 -m unittest "$name" >"$logs/$name.log" 2>&1; then
      echo "$name: $(tail -n 1 "$logs/$name.log")"
    else
      echo "$name: FAILED"
      touch "$logs/$name.failed"
      status=1
    fi
  done
  return $status
}
first=() second=()
for test_file in test_*.py; do
  if grep -q "XvfbSession" "$test_file"; then first+=("$test_file"); else second+=("$test_file"); fi
done
run_stream "${first[@]}" &
stream=$!
run_stream "${second[@]}" || true
wait "$stream" || true
failed=()
for marker in "$logs"/*.failed; do
  [ -e "$marker" ] || continue
  name="$(basename "$marker" .failed)"
  cat "$logs/$name.log"
  failed+=("$name")
done
rm -rf "$logs"
echo "test-windows: end-to-end tests in $((SECONDS - start)) s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "test-windows: failed: ${failed[*]}" >&2
  exit 1
fi
echo "test-windows: all passed"
