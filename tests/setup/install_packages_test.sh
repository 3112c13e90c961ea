#!/bin/bash
# The package installer's branches, run against stub dpkg-query, id, sudo and
# apt-get on a PATH of their own: who gets to run apt-get, with which packages,
# and what a user without root or a usable sudo is told to run instead.
#   install_packages_test.sh <install-packages.sh>
set -uo pipefail

installer=$(readlink -f "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Stubs log each call to $STUB_LOG, one line each. The sudo stub runs its command
# with STUB_VIA=sudo, so the apt-get stub's lines say who started it.
mkdir -p "$scratch/stubs"
cat >"$scratch/stubs/dpkg-query" <<'EOF'
#!/bin/sh
for package in $STUB_INSTALLED; do
  [ "$package" = "$3" ] && { echo "install ok installed"; exit 0; }
done
echo "dpkg-query: no packages found matching $3" >&2
exit 1
EOF
cat >"$scratch/stubs/id" <<'EOF'
#!/bin/sh
echo "id $*" >>"$STUB_LOG"
echo "$STUB_UID"
EOF
# STUB_SUDO: "nopassword" runs anything; "password" needs one (-n fails), which
# -v takes, and runs commands once it has; "refuse" fails all, as for a user who
# may not use sudo.
cat >"$scratch/stubs/sudo" <<'EOF'
#!/bin/sh
echo "sudo $*" >>"$STUB_LOG"
if [ "$STUB_SUDO" = nopassword ] || [ -e "$STUB_LOG.password" ]; then
  [ "$1" = -n ] && shift
  [ "$1" = -v ] || [ "$1" = true ] && exit 0
  STUB_VIA=sudo exec "$@"
fi
if [ "$1" = -v ] && [ "$STUB_SUDO" = password ]; then
  : >"$STUB_LOG.password"
  exit 0
fi
echo "sudo: a password is required" >&2
exit 1
EOF
cat >"$scratch/stubs/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get(${STUB_VIA:-direct} $DEBIAN_FRONTEND) $*" >>"$STUB_LOG"
exit "${STUB_APT_STATUS:-0}"
EOF
chmod +x "$scratch/stubs/"*

passed=0
failed=0
report() {  # report <case> <problem or empty>
  if [ -z "$2" ]; then
    passed=$((passed + 1))
    echo "ok   $1"
  else
    failed=$((failed + 1))
    echo "FAIL $1: $2"
  fi
}

# run_case <dir> <uid> <sudo: none|nopassword|password|refuse> <terminal: yes|redirected|no>
#          <installed> <apt-get status> <package>...
# Runs the installer in a clean environment whose PATH holds only the stubs and
# the two real tools the installer needs; leaves status, output and log in <dir>.
run_case() {
  local dir=$1 uid=$2 sudo=$3 terminal=$4 installed=$5 apt_status=$6
  shift 6
  mkdir -p "$dir/bin"
  for stub in dpkg-query id apt-get; do ln -s "$scratch/stubs/$stub" "$dir/bin/$stub"; done
  [ "$sudo" = none ] || ln -s "$scratch/stubs/sudo" "$dir/bin/sudo"
  ln -s "$(command -v grep)" "$dir/bin/grep"
  ln -s "$(command -v env)" "$dir/bin/env"
  : >"$dir/log"
  local environment=(env -i "PATH=$dir/bin" "STUB_LOG=$dir/log" "STUB_UID=$uid" "STUB_SUDO=$sudo"
                     "STUB_INSTALLED=$installed" "STUB_APT_STATUS=$apt_status")
  if [ "$terminal" = yes ]; then
    # script gives the installer a terminal of its own; its output comes back as one.
    local command="/bin/sh $installer $*"
    "${environment[@]}" /usr/bin/script -qec "$command" /dev/null </dev/null >"$dir/out" 2>&1
    echo $? >"$dir/status"
    tr -d '\r' <"$dir/out" >"$dir/err"
  elif [ "$terminal" = redirected ]; then
    # A terminal, but the installer's input and output are files, as in
    # `make test >log 2>&1`: sudo still asks on the terminal.
    local command="/bin/sh $installer $* </dev/null >$dir/out 2>$dir/err"
    "${environment[@]}" /usr/bin/script -qec "$command" /dev/null </dev/null >/dev/null 2>&1
    echo $? >"$dir/status"
  else
    # setsid: no controlling terminal, as under CI, whatever runs this test.
    "${environment[@]}" "$(command -v setsid)" -w /bin/sh "$installer" "$@" \
      </dev/null >"$dir/out" 2>"$dir/err"
    echo $? >"$dir/status"
  fi
}

packages=(libfoo-dev libbar1 fonts-baz)
# The sudo lines are the installer's own; each is followed by the apt-get stub's
# line for the command it runs.
sudo_install="sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
apt-get(sudo noninteractive) update -q
sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends libfoo-dev fonts-baz
apt-get(sudo noninteractive) install -y -q --no-install-recommends libfoo-dev fonts-baz"
refused_command="apt-get update && apt-get install --no-install-recommends libfoo-dev fonts-baz"

# name | uid | sudo | terminal | installed | apt-get status | exit | calls (\n between) | last line of stderr
cases=(
  "all present, nothing run|1000|nopassword|no|libfoo-dev libbar1 fonts-baz|0|0||"
  "root runs apt-get itself, for the missing packages only|0|nopassword|no|libbar1|0|0|id -u
apt-get(direct noninteractive) update -q
apt-get(direct noninteractive) install -y -q --no-install-recommends libfoo-dev fonts-baz|"
  "a failing apt-get fails the install|0|none|no|libbar1|100|100|id -u
apt-get(direct noninteractive) update -q|"
  "sudo without a password|1000|nopassword|no|libbar1|0|0|id -u
sudo -n true
$sudo_install|"
  "sudo asks for a password once on a terminal|1000|password|yes|libbar1|0|0|id -u
sudo -n true
sudo -v
$sudo_install|"
  "sudo asks for a password on the terminal while the output goes to a file|1000|password|redirected|libbar1|0|0|id -u
sudo -n true
sudo -v
$sudo_install|"
  "sudo that needs a password and has no terminal|1000|password|no|libbar1|0|1|id -u
sudo -n true|  $refused_command"
  "sudo refusing without a terminal|1000|refuse|no|libbar1|0|1|id -u
sudo -n true|  $refused_command"
  "sudo refusing on a terminal|1000|refuse|yes|libbar1|0|1|id -u
sudo -n true
sudo -v|  $refused_command"
  "no sudo at all|1000|none|no|libbar1|0|1|id -u|  $refused_command"
)

number=0
for row in "${cases[@]}"; do
  IFS='|' read -r -d '' name uid sudo terminal installed apt_status want_status want_calls \
    want_last <<<"$row"
  want_last=${want_last%$'\n'}
  number=$((number + 1))
  dir="$scratch/case$number"
  run_case "$dir" "$uid" "$sudo" "$terminal" "$installed" "$apt_status" "${packages[@]}"
  problem=""
  status=$(cat "$dir/status")
  calls=$(cat "$dir/log")
  if [ "$status" != "$want_status" ]; then
    problem="exit status $status, not $want_status"
  elif [ "$calls" != "$want_calls" ]; then
    problem="calls were
$calls
--- not
$want_calls"
  elif [ -n "$want_last" ]; then
    last=$(grep -v '^$' "$dir/err" | tail -n 1)
    if [ "$last" != "$want_last" ]; then
      problem="the last line of its message is '$last', not '$want_last'"
    elif ! grep -q "missing: libfoo-dev fonts-baz$" "$dir/err"; then
      problem="the message does not name the missing packages: $(cat "$dir/err")"
    fi
  elif [ "$want_status" = 0 ] && [ -z "$want_calls" ] && [ -s "$dir/out" ]; then
    problem="it printed '$(cat "$dir/out")' with nothing to install"
  fi
  report "$name" "$problem"
done

# The command given to a user without sudo does the install when root runs it.
dir="$scratch/as-root"
run_case "$dir" 1000 none no "libbar1" 0 "${packages[@]}"
command=$(tail -n 1 "$dir/err")
: >"$dir/log"
env -i "PATH=$dir/bin" "STUB_LOG=$dir/log" /bin/sh -c "$command" >/dev/null 2>&1
report "the printed command installs the missing packages as root" "$(
  [ "$(cat "$dir/log")" = "apt-get(direct ) update
apt-get(direct ) install --no-install-recommends libfoo-dev fonts-baz" ] ||
  echo "running '$command' made the calls: $(cat "$dir/log")")"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
