#!/usr/bin/env bash
# The demo: builds the program alone (the tests, fuzz targets and benchmarks
# are left to scripts/test.sh), starts a real FTP server (pyftpdlib) on a
# free loopback port serving demo/pagina.html with two prepared fields, and
# runs Wexel with throwaway settings holding a profile for that server. The
# window opens when a display is available; otherwise one command-line cycle
# for field a runs in this terminal. The server stops when Wexel ends.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --demo
# The build folder keeps the options test.sh uses; only the target differs.
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target wexel

demo=$(mktemp -d "${TMPDIR:-/tmp}/wexel-demo-XXXXXX")
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$demo"
}
trap cleanup EXIT

mkdir -p "$demo/appdata" "$demo/temp" "$demo/site"
cp demo/pagina.html "$demo/site/pagina.html"

/usr/bin/python3 tests/ftp_server.py --root "$demo/site" --port-file "$demo/port" \
  --user demo --password demo >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  [ -s "$demo/port" ] && break
  sleep 0.1
done
if [ ! -s "$demo/port" ]; then
  echo "demo: the FTP server did not start" >&2
  exit 1
fi
port=$(cat "$demo/port")

# The settings file: the default editor, colour scheme 1 and one profile for
# the demo server (the password in the settings file's stored form).
password=$(/usr/bin/python3 -c 'import sys; sys.path.insert(0, "tests"); import fixtures; print(fixtures.encoded_password("demo"))')
printf '%s\r\n' "-Notepad.exe" "[colors]" " 1" "[profiles]" \
  "1" "127.0.0.1:$port" "demo" "$password" "pagina.html" "a" "" > "$demo/appdata/wexel.ini"

export appdata="$demo/appdata" temp="$demo/temp"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Wexel Updater: druk op Home om veld a van de demopagina op te halen; Escape sluit af."
  build/wexel
else
  echo "Wexel Updater: veld a van de demopagina gaat open in de teksteditor."
  build/wexel a
fi

echo
echo "De pagina zoals hij nu op de demoserver staat:"
echo
cat "$demo/site/pagina.html"
