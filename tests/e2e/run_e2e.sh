#!/bin/bash
# End to end: the real program. With no display it fails at once, saying why.
# In an Xvfb of its own, its 640x480 window appears with the loading screen, then
# the title with its parade; a second copy refuses to start (status 255) without
# touching the first one's log; a key starts play, with the heads-up display's
# texts and three hearts; held arrows move the player; one whole round is played
# to its end; the result scene shows its rows and prompt; a key returns to the
# title; closing the window as a window manager would ends the program with
# status 0. Screenshots of the four screens are left as PNG files in the scratch
# directory, and every cache the programs write stays in it too.
#   run_e2e.sh <kobel> <x11_tool> <hold_open shim> <source root> <scratch dir>
set -uo pipefail

kobel=$(readlink -f "$1")
x11tool=$(readlink -f "$2")
hold_open=$(readlink -f "$3")
root=$(readlink -f "$4")
work=$5

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${xvfb_pid:-}" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "(our Xvfb had died)" >&2
  fi
  [ -f "$work/run/Log.txt" ] && { echo "--- Log.txt" >&2; cat "$work/run/Log.txt" >&2; }
  exit 1
}

rm -rf "$work"
mkdir -p "$work/run/wav" "$work/xdg" "$work/cache"
chmod 700 "$work/xdg"
ln -s "$root/img" "$work/run/img"
for f in "$root"/wav/*.wav; do
  ln -s "$f" "$work/run/wav/$(basename "$f")"
done

export XDG_RUNTIME_DIR="$work/xdg"
export SDL_AUDIODRIVER=dummy
# Every program started here keeps its caches in the scratch directory: Mesa's
# shader cache (by both its names) and anything else that follows XDG, such as
# fontconfig's. What appears in the home's cache during the run is a leak.
export XDG_CACHE_HOME="$work/cache"
export MESA_SHADER_CACHE_DIR="$work/cache"
export MESA_GLSL_CACHE_DIR="$work/cache"
touch "$work/started"
# Mesa finds the home in the password database, not in $HOME: watch both.
home_caches=$( (echo "${HOME:-}"; getent passwd "$(id -u)" | cut -d: -f6) | sort -u |
  sed -n 's|^\(/.*[^/]\)/*$|\1/.cache|p')

xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# With no display to open the start fails at once with the failure status and a
# line on stderr and in the log, and leaves the lock free (the start below needs it).
(cd "$work/run" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  timeout -k 5 20 "$kobel" 2>"$work/no-display.err")
status=$?
[ "$status" -ne 124 ] || fail "with no display the game did not end within 20 s"
[ "$status" -eq 255 ] || fail "with no display the game exited with $status, not 255"
reason=$(grep -m 1 '^no display:' "$work/no-display.err")
[ -n "$reason" ] || fail "with no display stderr has no 'no display:' line: $(cat "$work/no-display.err")"
grep -qxF "$reason" "$work/run/Log.txt" || fail "the log does not have the line '$reason'"
echo "without a display: $reason"

# A display of our own: Xvfb takes the first number free of both a lock file and a
# socket, and says which once it accepts clients. The odd screen size tells our
# server from any other that might answer on that number.
screen_size="1032 776"
Xvfb -displayfd 3 -screen 0 "${screen_size/ /x}x24" -nolisten tcp -noreset \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_number=""
for _ in $(seq 100); do
  # read fails until the whole line, number and newline, is there.
  if read -r line <"$work/display" && [[ $line =~ ^[0-9]+$ ]]; then
    display_number=$line
    break
  fi
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb died at its start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -n "$display_number" ] || fail "Xvfb named no display within 10 s"
export DISPLAY=":$display_number"
# Ours answers: the process is alive and the server has our screen.
check_xvfb() {
  kill -0 "$xvfb_pid" 2>/dev/null || fail "our Xvfb on $DISPLAY has died: $(cat "$work/xvfb.log")"
}
check_xvfb
geometry=$(xdotool getdisplaygeometry 2>&1)
[ "$geometry" = "$screen_size" ] || fail "the server on $DISPLAY is not ours: its screen is '$geometry'"
echo "Xvfb on $DISPLAY"

# The game's open of wav/Hit.wav waits for $KOBEL_E2E_RELEASE, so the loading
# screen stays on view until it has been looked at.
release="$work/release-hit-wav"
(cd "$work/run" && KOBEL_E2E_RELEASE="$release" LD_PRELOAD="$hold_open" exec "$kobel") &
game_pid=$!

window=$(timeout 20 xdotool search --sync --name '^Kobel$' | head -n 1)
if [ -z "$window" ]; then
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared"
  fail "the game's window did not appear"
fi
echo "window $window"

geometry=$(xdotool getwindowgeometry --shell "$window")
echo "$geometry" | grep -q '^WIDTH=640$' || fail "window is not 640 wide: $geometry"
echo "$geometry" | grep -q '^HEIGHT=480$' || fail "window is not 480 high: $geometry"

count() {  # count <x> <y> <w> <h> <r> <g> <b>: pixels of that colour there
  "$x11tool" count "$window" "$@" 2>/dev/null || echo 0
}

# The shim marks the hold's start with "$release.held".
for _ in $(seq 200); do
  [ -e "$release.held" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game died while loading"
  sleep 0.1
done
[ -e "$release.held" ] || fail "the game did not open wav/Hit.wav within 20 s"

# The loading screen: black but for the white text at (10, 10), 16 pixels high.
white_text=0
for _ in $(seq 50); do
  white_text=$(count 10 10 200 16 255 255 255)
  [ "$white_text" -gt 20 ] && break
  sleep 0.1
done
[ "$white_text" -gt 20 ] || fail "the loading screen shows no text ($white_text white pixels)"
[ "$(count 0 0 640 480 255 255 255)" -eq "$white_text" ] || fail "white outside the loading text"
black=$(count 0 0 640 480 0 0 0)
[ $((black + white_text)) -eq $((640 * 480)) ] || fail "the loading screen is not black and white"
"$x11tool" png "$window" "$work/loading.png" || fail "no screenshot of the loading screen"
echo "loading screen: $white_text white pixels"
# Let the load go on.
touch "$release"

# Give the title scene a moment to present, then look at it.
colours=0
for _ in $(seq 50); do
  colours=$("$x11tool" colours "$window" 2>/dev/null || echo 0)
  [ "$colours" -gt 16 ] && break
  sleep 0.1
done
[ "$colours" -gt 16 ] || fail "the window shows no picture ($colours colours)"
# The parade runs: the strip it runs along changes from frame to frame.
parade_area="0 380 640 62"
# shellcheck disable=SC2086
parade_hash=$("$x11tool" hash "$window" $parade_area)
sleep 0.3
# shellcheck disable=SC2086
[ "$("$x11tool" hash "$window" $parade_area)" != "$parade_hash" ] || fail "the title's parade stands still"
"$x11tool" png "$window" "$work/title.png" || fail "no screenshot of the title"
echo "title: $colours colours"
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
# The start sound plays to its end and half a second passes before play.
sleep 1.8
# shellcheck disable=SC2086
[ "$("$x11tool" hash "$window" $title_area)" != "$title_hash" ] || fail "the key did not leave the title"

# The heads-up display: white texts in the band and three hearts from x 480.
hud_text=$(count 20 440 440 16 255 255 255)
[ "$hud_text" -gt 100 ] || fail "the band shows no texts ($hud_text white pixels)"
hearts=$(count 480 435 96 32 0 0 0)
[ "$hearts" -lt $((96 * 32)) ] || fail "no hearts in the band"
[ "$(count 576 435 63 32 0 0 0)" -eq $((63 * 32)) ] || fail "more than three hearts"

# Held arrows move the player from its start place at (320, 215).
start_area="320 215 32 32"
# shellcheck disable=SC2086
start_hash=$("$x11tool" hash "$window" $start_area)
xdotool keydown --window "$window" Right Down
sleep 1
xdotool keyup --window "$window" Right Down
sleep 0.5
"$x11tool" png "$window" "$work/play.png" || fail "no screenshot of play"
# shellcheck disable=SC2086
[ "$("$x11tool" hash "$window" $start_area)" != "$start_hash" ] || fail "the arrows did not move the player"

# The round plays to its end: by the fourth hit, by reaching the female, or by
# time after 6161 frames of at least 16 ms. The result scene's band, rows 100 to
# 339, is black across the whole width.
result_seen=""
for _ in $(seq 360); do
  if [ "$(count 0 100 640 1 0 0 0)" -eq 640 ] && [ "$(count 0 339 640 1 0 0 0)" -eq 640 ]; then
    result_seen=yes
    break
  fi
  kill -0 "$game_pid" 2>/dev/null || fail "the game died during the round"
  sleep 0.5
done
[ -n "$result_seen" ] || fail "the round did not end within three minutes"
echo "result scene"

# The rows come in one after another; the prompt, in black on the picture below
# the band, comes last, after 402 frames.
prompt=0
for _ in $(seq 100); do
  prompt=$(count 10 400 300 16 0 0 0)
  [ "$prompt" -gt 50 ] && break
  sleep 0.1
done
[ "$prompt" -gt 50 ] || fail "the result scene shows no prompt"
rows=$(count 50 110 590 180 255 255 255)
[ "$rows" -gt 300 ] || fail "the result scene shows no rows ($rows white pixels)"
"$x11tool" png "$window" "$work/result.png" || fail "no screenshot of the result"
echo "result: $rows white pixels in the rows, $prompt in the prompt"

# A new press returns to the title (after the half-second pause).
xdotool keydown --window "$window" space
sleep 0.2
xdotool keyup --window "$window" space
back=""
for _ in $(seq 50); do
  # shellcheck disable=SC2086
  if [ "$("$x11tool" hash "$window" $title_area)" = "$title_hash" ]; then
    back=yes
    break
  fi
  sleep 0.1
done
[ -n "$back" ] || fail "a key did not return to the title"
echo "back at the title"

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
check_xvfb

while read -r cache; do
  leaked=$(find "$cache" -newer "$work/started" 2>/dev/null | head -n 20)
  [ -z "$leaked" ] || fail "the run wrote into $cache: $leaked"
done <<<"$home_caches"
echo "PASS"
