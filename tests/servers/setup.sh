#!/usr/bin/env bash
# Makes vsftpd, proftpd, pure-ftpd and OpenSSH's sshd (with its stand-alone
# sftp-server) runnable for the tests against real servers. They conflict as Debian packages and each one's package would
# start a system daemon on port 21, so all three are fetched with
# `apt-get download` and unpacked into a cache outside the clone, one folder
# per package version; only their runtime libraries are installed.
# Idempotent. Prints the cache folder of each server as "name=folder".
set -euo pipefail

cache="${WEXEL_SERVER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wexel/servers}"
mkdir -p "$cache"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

runtime=(libwrap0 libsodium23 libcap2 libpam0g libpam-modules libssl3 libcrypt1 libacl1
         libidn2-0 libhiredis0.14 libmemcached11 libmemcachedutil2 libpcre2-8-0
         libpcre2-posix3 zlib1g openssl passwd
         libaudit1 libgssapi-krb5-2 libkrb5-3 libcom-err2 libselinux1 libsystemd0
         openssh-client)
missing=()
for p in "${runtime[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

# The candidate version of each package, from one (slow) look at apt's lists.
declare -A versions=()
read_versions() {
  local package="" line
  versions=()
  while IFS= read -r line; do
    case "$line" in
      [a-z0-9]*:) package="${line%:}" ;;
      *Candidate:*) versions[$package]="${line##* }" ;;
    esac
  done < <(apt-cache policy vsftpd proftpd-core pure-ftpd openssh-server openssh-sftp-server 2>/dev/null)
}
version_of() { local v="${versions[$1]:-}"; [ "$v" = "(none)" ] && v=""; echo "$v"; }
read_versions

# Each server as "name:package package...", the first package named the folder.
servers=("vsftpd:vsftpd" "proftpd:proftpd-core proftpd-mod-crypto" "pure-ftpd:pure-ftpd"
         "sshd:openssh-server" "sftp-server:openssh-sftp-server")

need_lists=no
[ ${#missing[@]} -gt 0 ] && need_lists=yes
for entry in "${servers[@]}"; do
  first="${entry#*:}"; first="${first%% *}"
  [ -n "$(version_of "$first")" ] || need_lists=yes
done
if [ "$need_lists" = yes ]; then
  "${sudo_cmd[@]}" apt-get update -qq
  read_versions
fi
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

for entry in "${servers[@]}"; do
  name="${entry%%:*}"
  read -r -a packages <<<"${entry#*:}"
  version="$(version_of "${packages[0]}")"
  if [ -z "$version" ]; then
    echo "setup.sh: no Debian package ${packages[0]} to be found" >&2
    exit 1
  fi
  folder="$cache/${packages[0]}-${version//:/_}"
  if [ ! -f "$folder/.complete" ]; then
    work="$(mktemp -d "$cache/.download.XXXXXX")"
    chmod 755 "$work"  # apt fetches as its own user
    (cd "$work" && apt-get download -qq "${packages[@]}")
    rm -rf "$folder.new"
    mkdir -p "$folder.new"
    for deb in "$work"/*.deb; do dpkg-deb -x "$deb" "$folder.new"; done
    rm -rf "$work" "$folder"
    touch "$folder.new/.complete"
    mv "$folder.new" "$folder"
  fi
  echo "$name=$folder"
done

# vsftpd logs users in through PAM, which reads its services only from
# /etc/pam.d: a plain password check of the system's users.
pam_file=/etc/pam.d/wexel-test-ftp
if [ ! -f "$pam_file" ]; then
  printf 'auth required pam_unix.so\naccount required pam_unix.so\nsession required pam_permit.so\n' |
    "${sudo_cmd[@]}" tee "$pam_file" >/dev/null
fi
