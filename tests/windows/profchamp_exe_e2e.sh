#!/usr/bin/env bash
# profchamp.exe as a Windows user meets it, under Wine on an X server started
# here: alone in an empty folder, it opens its window, takes a typed distance,
# shows the worked example's results, closes through its close box leaving
# UserCfg.txt, and shows that distance again when started anew.
# Usage: profchamp_exe_e2e.sh PROFCHAMP.EXE WINEPREFIX [SCREENSHOT.png]
set -euo pipefail

exe="$1"
prefix="$2"
shot="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
title='Profondeur de champ.   Ver 1.6'
work="$(mktemp -d)"
helpers=()
program_pid=""

cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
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

# A prefix of its own: Wine's desktop process, which carries the clipboard to
# X, then belongs to this test's display and ends with it. Made first, so that
# its one-time set-up does not count against the window.
prefix="$prefix-e2e"
"$here/under_wine.sh" "$prefix" cmd /c exit 0 >/dev/null 2>&1 || fail "the Wine prefix could not be made"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
helpers+=($!)
within 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
export PROFCHAMP_WINE_DISPLAY=1
# A window manager gives the keyboard focus to the window that is clicked;
# the frame and its close box are Wine's own, drawn as on Windows.
openbox --sm-disable >/dev/null 2>&1 &
helpers+=($!)
within 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"

# A French user's Windows: comma for decimals.
export LC_ALL=fr_FR.UTF-8
mkdir "$work/Profchamp"
cp "$exe" "$work/Profchamp/profchamp.exe"

window=""
start() {
    (cd "$work/Profchamp" && exec "$here/under_wine.sh" "$prefix" profchamp.exe >"$work/program.log" 2>&1) &
    program_pid=$!
    window="$(timeout 60 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" | head -n 1)" ||
        fail "no window titled '$title'"
    sleep 1 # let it paint
    # Focus to the window: a click on its caption.
    xdotool mousemove --window "$window" 60 10 click 1
    sleep 0.5
}

# The text of the focused box, as the user copies it with Ctrl+A, Ctrl+C.
copied() {
    printf '' | xclip -selection clipboard
    xdotool key --clearmodifiers ctrl+a ctrl+c
    local text=""
    for _ in $(seq 30); do
        text="$(xclip -o -selection clipboard 2>/dev/null || true)"
        [ -n "$text" ] && break
        sleep 0.1
    done
    printf '%s' "$text"
}

expect_box() {
    local name="$1" expected="$2" got
    xdotool key --clearmodifiers Tab
    sleep 0.2
    got="$(copied)"
    [ "$got" = "$expected" ] || fail "$name reads '$got', not '$expected'"
}

# Through the close box of the caption, at its right end.
close_window() {
    local width
    width="$(xwininfo -id "$window" | awk '/^ *Width:/ {print $2}')"
    xdotool mousemove --window "$window" $((width - 14)) 12 click 1
    within 150 sh -c "! kill -0 $program_pid" || fail "still running 15 s after a click on the close box"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq 0 ] || fail "ended with status $status"
}

start
# From the initial focus on Fermer, the fourth Tab reaches the distance.
xdotool key --clearmodifiers Tab Tab Tab Tab
xdotool type --delay 50 '10'
sleep 0.5
[ -z "$shot" ] || import -window "$window" "$shot"
# The results in their tab order, after the mode's radio button.
xdotool key --clearmodifiers Tab
expect_box DistMax '30,1 m'
expect_box HyperFoc '14,8 m'
expect_box DistMin '5,99 m'
expect_box Profchamp '24,186 m'
expect_box CercleConf '0,0300 mm'
expect_box FocEquival '50 mm'
expect_box VitesseMin '1/55 s'
expect_box Gr '0,00502'
expect_box ChObjH '7,1 m'
expect_box ChObjV '4,7 m'
close_window

settings="$work/Profchamp/UserCfg.txt"
[ -f "$settings" ] || fail "no UserCfg.txt beside the program"
lines="$(grep -c $'\r$' "$settings" || true)"
[ "$lines" = 11 ] && [ "$(wc -l <"$settings")" = 11 ] || fail "UserCfg.txt does not hold eleven CR LF lines"
[ "$(sed -n '8p' "$settings" | tr -d '\r')" = 10 ] || fail "line 8 of UserCfg.txt is not the distance typed"

start
xdotool key --clearmodifiers Tab Tab Tab Tab
sleep 0.2
[ "$(copied)" = 10 ] || fail "the distance typed before is not shown again"
xdotool key --clearmodifiers Tab Tab Tab
sleep 0.2
[ "$(copied)" = '14,8 m' ] || fail "the restored distance's results are not shown"
close_window
echo "profchamp.exe: window '$title', the worked example, UserCfg.txt of eleven CR LF lines, restored on restart"
