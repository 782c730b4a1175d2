#!/usr/bin/env bash
# profchamp.exe as a Windows user meets it, under Wine on an X server started
# here: alone in an empty folder, it opens its window, takes a typed distance,
# shows the worked example's results, closes through its close box leaving
# UserCfg.txt, and shows the last distance typed again when started anew.
# The boxes are read as a user copies their text, through the clipboard, and
# each awaited text is read again until it comes, within a time limit.
# Usage: profchamp_exe_e2e.sh PROFCHAMP.EXE WINEPREFIX [SCREENSHOT.png]
set -euo pipefail

exe="$1"
prefix="$2"
shot="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
title='Profondeur de champ.   Ver 1.6'
source "$here/../lib/scratch.sh"
marker="" # the xclip holding the clipboard's mark, if it still runs
end_first() {
    if [ -n "$marker" ]; then kill "$marker" 2>/dev/null || true; fi
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
}

# within, start_desktop.
source "$here/../lib/desktop.sh"

# A prefix of its own: Wine's desktop process, which carries the clipboard to
# X, then belongs to this test's display and ends with it. Made first, so that
# its one-time set-up does not count against the window.
prefix="$prefix-e2e"
export PROFCHAMP_WINE_DISPLAY=1
"$here/under_wine.sh" "$prefix" cmd /c exit 0 >/dev/null 2>&1 || fail "the Wine prefix could not be made"
# Its Wine processes end before the display exists: the program's start brings
# them up again, on that display.
WINEPREFIX="$prefix" wineserver -w

# A window manager gives the keyboard focus to the window that is clicked;
# the frame and its close box are Wine's own, drawn as on Windows.
start_desktop "$work"

# A French user's Windows, whose regional settings write 0,5.
export LC_ALL=fr_FR.UTF-8
mkdir "$work/Profchamp"
cp "$exe" "$work/Profchamp/profchamp.exe"

window=""
start() {
    (cd "$work/Profchamp" && exec "$here/under_wine.sh" "$prefix" profchamp.exe >"$work/program.log" 2>&1) &
    program_pid=$!
    window="$(timeout 60 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" | head -n 1)" ||
        fail "no window titled '$title'"
    # The keys typed go to it from the first on.
    timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || fail "the window does not take the focus"
}

# Where the client area starts in the X window, whose frame Wine draws:
# borders of equal width, the caption above.
client_origin() {
    local info width height border
    info="$(xwininfo -id "$window")"
    width="$(awk '/^ *Width:/ {print $2}' <<<"$info")"
    height="$(awk '/^ *Height:/ {print $2}' <<<"$info")"
    border=$(((width - 680) / 2))
    echo "$border $((height - 348 - border))"
}

# A click at that point of the client area. The keys sent after it reach the
# program after the click, in the order sent.
click_at() {
    local origin
    read -r -a origin <<<"$(client_origin)"
    xdotool mousemove --window "$window" $((origin[0] + $1)) $((origin[1] + $2)) click 1
}

# A mark on the clipboard, served by an xclip of ours until another program
# takes the clipboard over: that xclip's end tells that the program copied.
mark='(rien de copié)'
mark_clipboard() {
    printf '%s' "$mark" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    marker=$!
    within 50 sh -c '[ "$(xclip -o -selection clipboard)" = "$0" ]' "$mark" || fail "the clipboard takes no text"
}
copied() { ! kill -0 "$marker" 2>/dev/null; }

# read_box X Y EXPECTED: sets `text` to the text of the box at that point, as
# the user copies it: a click in it, Ctrl+A, Ctrl+C. Read again until it is
# EXPECTED, for 20 s at most. Fails when nothing could be copied, as from an
# empty box (box_is_empty tells those apart).
text=""
read_box() {
    local deadline=$((SECONDS + 20)) any=""
    while [ "$SECONDS" -lt "$deadline" ]; do
        mark_clipboard
        click_at "$1" "$2"
        xdotool key --clearmodifiers ctrl+a ctrl+c
        if within 30 copied; then
            any=1
            text="$(xclip -o -selection clipboard 2>/dev/null || true)"
            [ "$text" != "$3" ] || return 0
        fi
        sleep 0.2
    done
    [ -n "$any" ] || fail "nothing could be copied from the box at $1, $2 (awaiting '$3')"
}

# box_is_empty X Y: whether the box at that point shows nothing. Ctrl+A,
# Ctrl+C there copies nothing from an empty box, so the mark stays on the
# clipboard: pasted into the distance box, empty at this point, and copied
# from there in turn, the mark comes back, both copies made in that order. A
# box that shows a text brings that text instead. The distance box is
# emptied again.
box_is_empty() {
    mark_clipboard
    click_at "$1" "$2"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    click_at "${distance[@]}"
    xdotool key --clearmodifiers ctrl+v ctrl+a ctrl+c
    within 100 copied || fail "nothing could be copied through the distance box"
    text="$(xclip -o -selection clipboard 2>/dev/null || true)"
    xdotool key --clearmodifiers ctrl+a BackSpace
    [ "$text" = "$mark" ]
}

# The centres of the boxes, in the client area as designed.
distance=(278 183)
declare -A results=(
    [HyperFoc]="528 41" [Gr]="528 71" [ChObjH]="528 101" [ChObjV]="626 101" [DistMin]="528 131"
    [DistMax]="626 131" [Profchamp]="528 161" [CercleConf]="528 191" [FocEquival]="580 221"
    [VitesseMin]="580 251"
)
# The worked example: points, whatever the regional settings, while the
# window is open.
declare -A expected=(
    [HyperFoc]='14.8 m' [Gr]='0.00502' [ChObjH]='7.1 m' [ChObjV]='4.7 m' [DistMin]='5.99 m'
    [DistMax]='30.1 m' [Profchamp]='24.186 m' [CercleConf]='0.0300 mm' [FocEquival]='50 mm'
    [VitesseMin]='1/55 s'
)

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
# A new user's window opens on the default inputs, distance included: the
# distance typed anew, from an empty box, brings the worked example back.
read_box "${distance[@]}" 10
[ "$text" = 10 ] || fail "the distance box reads '$text', not the default 10"
click_at "${distance[@]}"
xdotool key --clearmodifiers ctrl+a BackSpace
# shellcheck disable=SC2086 # two coordinates
box_is_empty ${results[DistMin]} || fail "the near limit stays shown without a distance: '$text'"
click_at "${distance[@]}"
xdotool type --delay 50 '10'
read_box "${distance[@]}" 10
[ "$text" = 10 ] || fail "the distance box reads '$text', not the 10 typed"
for box in "${!results[@]}"; do
    # shellcheck disable=SC2086 # two coordinates
    read_box ${results[$box]} "${expected[$box]}"
    [ "$text" = "${expected[$box]}" ] || fail "$box reads '$text', not '${expected[$box]}'"
done
[ -z "$shot" ] || import -window "$window" "$shot"
# Another distance, which only the settings file can bring back.
click_at "${distance[@]}"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 '7'
read_box "${distance[@]}" 7
[ "$text" = 7 ] || fail "the distance box reads '$text', not the 7 typed"
close_window

settings="$work/Profchamp/UserCfg.txt"
[ -f "$settings" ] || fail "no UserCfg.txt beside the program"
lines="$(grep -c $'\r$' "$settings" || true)"
[ "$lines" = 11 ] && [ "$(wc -l <"$settings")" = 11 ] || fail "UserCfg.txt does not hold eleven CR LF lines"
[ "$(sed -n '8p' "$settings" | tr -d '\r')" = 7 ] || fail "line 8 of UserCfg.txt is not the distance typed"

start
read_box "${distance[@]}" 7
[ "$text" = 7 ] || fail "the distance box reads '$text', not the 7 typed before"
# shellcheck disable=SC2086
read_box ${results[HyperFoc]} "${expected[HyperFoc]}"
[ "$text" = "${expected[HyperFoc]}" ] || fail "the restored inputs' results are not shown: HyperFoc reads '$text'"
close_window
echo "profchamp.exe: window '$title', the worked example, UserCfg.txt of eleven CR LF lines, restored on restart"
