#!/usr/bin/env bash
# The X server dies under the running program, stopped or killed: the
# distance typed just before is in UserCfg.txt, as at any other ending, and
# the status is 0; where the inputs cannot be saved (UserCfg.txt a folder),
# standard error says why in one line and the status is 1.
set -euo pipefail

program="$1"
source "$(dirname "$0")/../lib/scratch.sh"

# within, start_desktop.
source "$(dirname "$0")/../lib/desktop.sh"

# ending SIGNAL DISTANCE [unsavable]: a fresh X server and program in a fresh
# folder; DISTANCE typed, then the server ended by SIGNAL.
ending() {
    local signal="$1" distance="$2" unsavable="${3:-}" folder="$work/$1${3:+-$3}"
    mkdir -p "$folder/travail"
    [ -z "$unsavable" ] || mkdir "$folder/travail/UserCfg.txt"
    helpers=()
    start_desktop "$folder"
    local server="$desktop_server"
    (cd "$folder/travail" && exec env QT_QPA_PLATFORM=xcb "$program") >"$work/program.log" 2>&1 &
    program_pid=$!
    local window
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1) || fail "no window"
    within 100 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q =" || fail "window not managed"
    timeout 10 xdotool windowactivate --sync "$window" || fail "window not activated"
    # The Distance box: group box 10,8 + frame 2,16 + box place and half its size.
    xdotool mousemove --window "$window" $((10 + 2 + 230 + 36)) $((8 + 16 + 148 + 11)) click 1
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 40 "$distance"
    # Time for the program to take the last keys in.
    sleep 0.3

    kill -"$signal" "$server"
    within 100 sh -c "! kill -0 $program_pid" || fail "still running 10 s after the X server's SIG$signal"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    local settings="$folder/travail/UserCfg.txt"
    if [ -n "$unsavable" ]; then
        [ "$status" -eq 1 ] || fail "X server ended by SIG$signal, nothing saved: status $status, not 1"
        [ "$(grep -c "^Impossible d'enregistrer « UserCfg.txt »" "$work/program.log")" -eq 1 ] ||
            fail "X server ended by SIG$signal, nothing saved: standard error does not say so in one line"
        [ -d "$settings" ] || fail "X server ended by SIG$signal: the folder UserCfg.txt was touched"
        for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
        echo "X server ended by SIG$signal, UserCfg.txt a folder: told, status 1"
        return
    fi
    [ "$status" -eq 0 ] || fail "X server ended by SIG$signal: saved, yet status $status"
    [ -f "$settings" ] || fail "X server ended by SIG$signal: no UserCfg.txt"
    [ "$(sed -n 8p "$settings")" = "$distance"$'\r' ] ||
        fail "X server ended by SIG$signal: line 8 is '$(sed -n 8p "$settings" | tr -d '\r')', not $distance"
    for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
    echo "X server ended by SIG$signal: distance $distance saved"
}

ending TERM 4.2
ending KILL 17
ending KILL 9 unsavable
