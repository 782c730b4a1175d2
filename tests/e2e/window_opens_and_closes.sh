#!/usr/bin/env bash
# The real program on a real X server started here: its window appears with
# its title and client size, and closing it ends the process.
set -euo pipefail

program="$1"
title='Profondeur de champ.   Ver 1.6'
work="$(mktemp -d)"
helpers=()
program_pid=""

cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/program.log" ] && sed 's/^/program: /' "$work/program.log" >&2
    exit 1
}

# Waits up to $1 tenths of a second for the command that follows to succeed.
within() {
    local tenths="$1"; shift
    for _ in $(seq "$tenths"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# A virtual screen on a free display; Xvfb tells its number on descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
helpers+=($!)
within 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"

# A window manager, so that the window gets a frame and Alt+F4 closes it.
openbox --sm-disable >/dev/null 2>&1 &
helpers+=($!)
within 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"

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

xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
within 100 sh -c "! kill -0 $program_pid" || fail "still running 10 s after Alt+F4"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "ended with status $status"
echo "window '$title' of 680 x 348 opened and closed"
