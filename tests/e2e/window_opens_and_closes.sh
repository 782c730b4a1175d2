#!/usr/bin/env bash
# The real program on a real X server started here: its window appears with
# its title and client size, and closing it ends the process.
set -euo pipefail

program="$1"
title='Profondeur de champ.   Ver 1.6'
source "$(dirname "$0")/../lib/scratch.sh"

# within, start_desktop.
source "$(dirname "$0")/../lib/desktop.sh"

# A window manager, so that the window gets a frame and Alt+F4 closes it.
start_desktop "$work"

# In a directory of its own, since the program keeps its settings in the current one.
(cd "$work" && exec env QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1) &
program_pid=$!

window="$(timeout 20 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" | head -n 1)" ||
    fail "no window titled '$title'"
[ "$(xdotool getwindowname "$window")" = "$title" ] || fail "title is '$(xdotool getwindowname "$window")'"

info="$(xwininfo -id "$window")"
width="$(awk '/^ *Width:/ {print $2}' <<<"$info")"
height="$(awk '/^ *Height:/ {print $2}' <<<"$info")"
[ "$width" = 680 ] && [ "$height" = 348 ] || fail "client area is ${width} x ${height}, not 680 x 348"

# Alt+F4 is the window manager's: on a busy machine it may map the window
# before it manages and activates it, and a key sent then is lost.
within 100 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q =" || fail "window not managed"
timeout 10 xdotool windowactivate --sync "$window" || fail "window not activated"
xdotool key --clearmodifiers alt+F4
within 100 sh -c "! kill -0 $program_pid" || fail "still running 10 s after Alt+F4"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "ended with status $status"
echo "window '$title' of 680 x 348 opened and closed"
