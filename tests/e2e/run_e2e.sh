#!/bin/bash
# End to end: the real program in its own Xvfb. Its 640x480 window appears, a
# screenshot is taken, a key leaves the title, a second copy refuses to start
# (status 255) without touching the first one's log, and closing the window as a
# window manager would ends the program with status 0.
#   run_e2e.sh <kobel> <x11_tool> <source root> <scratch dir>
set -uo pipefail

kobel=$(readlink -f "$1")
x11tool=$(readlink -f "$2")
root=$(readlink -f "$3")
work=$4

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/run/Log.txt" ] && { echo "--- Log.txt" >&2; cat "$work/run/Log.txt" >&2; }
  exit 1
}

rm -rf "$work"
mkdir -p "$work/run" "$work/xdg"
chmod 700 "$work/xdg"
ln -s "$root/img" "$work/run/img"
ln -s "$root/wav" "$work/run/wav"

# A display of our own: the first free number from 90 on.
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
      export DISPLAY=":$n"
      break 2
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || fail "no Xvfb could be started"
echo "Xvfb on $DISPLAY"

export XDG_RUNTIME_DIR="$work/xdg"
export SDL_AUDIODRIVER=dummy

(cd "$work/run" && exec "$kobel") &
game_pid=$!

window=$(timeout 20 xdotool search --sync --name '^Kobel$' | head -n 1)
[ -n "$window" ] || fail "the game's window did not appear"
echo "window $window"

geometry=$(xdotool getwindowgeometry --shell "$window")
echo "$geometry" | grep -q '^WIDTH=640$' || fail "window is not 640 wide: $geometry"
echo "$geometry" | grep -q '^HEIGHT=480$' || fail "window is not 480 high: $geometry"

# Give the title scene a moment to present, then look at it.
colours=0
for _ in $(seq 50); do
  colours=$("$x11tool" colours "$window" 2>/dev/null || echo 0)
  [ "$colours" -gt 16 ] && break
  sleep 0.1
done
[ "$colours" -gt 16 ] || fail "the window shows no picture ($colours colours)"
xwd -silent -id "$window" -out "$work/title.xwd" || fail "no screenshot"
[ -s "$work/title.xwd" ] || fail "empty screenshot"
echo "screenshot $work/title.xwd ($colours colours)"
# The title picture's place: it shows the title now, only the field once play runs.
title_area="80 0 480 190"
# shellcheck disable=SC2086
title_hash=$("$x11tool" hash "$window" $title_area)

# A second copy refuses to start and leaves the running copy's log alone.
log_before=$(head -n 1 "$work/run/Log.txt")
(cd "$work/run" && timeout 20 "$kobel")
status=$?
[ "$status" -eq 255 ] || fail "a second copy exited with $status, not 255"
[ "$(head -n 1 "$work/run/Log.txt")" = "$log_before" ] || fail "the second copy wiped the log"
kill -0 "$game_pid" 2>/dev/null || fail "the first copy died when the second started"

# A key leaves the title: press, a pause, release.
xdotool mousemove --window "$window" 320 240
xdotool keydown --window "$window" space
sleep 0.2
xdotool keyup --window "$window" space
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the game died after a key"
xwd -silent -id "$window" -out "$work/play.xwd" || fail "no screenshot of play"
# shellcheck disable=SC2086
[ "$("$x11tool" hash "$window" $title_area)" != "$title_hash" ] || fail "the key did not leave the title"

# Close as a window manager's close button does.
"$x11tool" close "$window" || fail "could not send WM_DELETE_WINDOW"
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
  fail "the game did not end after its window was closed"
fi
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with $status after its window was closed"
grep -q "ShutDownLibrary" "$work/run/Log.txt" || fail "the log does not show the shut-down"
echo "PASS"
