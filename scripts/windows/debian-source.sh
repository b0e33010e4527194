# Sourced by the scripts that cross-build a library for Windows from a Debian
# source package. The caller may set apt_options (extra apt options) first.
#   source_versions PACKAGE         its source versions known to apt, newest first
#   fetch_source PACKAGE VERSION    unpacks that version, Debian's patches
#                                   applied, into the current folder
# A version can be listed before the mirror has its files (a security update
# in transit answers 404), so callers try the versions in turn.
[ -n "${apt_options+set}" ] || apt_options=()

source_versions() {
  apt-cache "${apt_options[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -rVu
}

fetch_source() {
  local log
  log="$(mktemp)"
  if apt-get "${apt_options[@]}" source -qq "$1=$2" >"$log" 2>&1; then
    rm -f "$log"
    return 0
  fi
  echo "$1 $2 could not be fetched:" >&2
  grep '^E:' "$log" >&2 || true
  rm -f "$log"
  return 1
}
