#!/bin/sh
# Installs those of the given Debian packages that are not installed yet, with
# apt-get, through sudo when not run as root. Does nothing when all are present.
# Without root or a usable sudo it fails and prints the command to run as root.
set -eu

missing=""
for package in "$@"; do
  if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

as_root="apt-get update && apt-get install --no-install-recommends$missing"
refuse() {
  echo "These Debian packages are missing:$missing" >&2
  echo "$1; as root, run:" >&2
  echo "  $as_root" >&2
  exit 1
}

# sudo is usable when it needs no password, or when it may ask for one once on a
# terminal; with no terminal (CI, a pipe) a password prompt could only hang.
if [ "$(id -u)" -eq 0 ]; then
  run_as_root=""
elif ! command -v sudo >/dev/null 2>&1; then
  refuse "Neither root nor sudo is available"
elif sudo -n true 2>/dev/null; then
  run_as_root="sudo"
elif (: </dev/tty) 2>/dev/null; then
  echo "sudo asks for your password to install:$missing"
  sudo -v || refuse "sudo refused"
  run_as_root="sudo"
else
  refuse "sudo needs a password and there is no terminal to ask for it"
fi

echo "Installing Debian packages:$missing"
# shellcheck disable=SC2086
$run_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
