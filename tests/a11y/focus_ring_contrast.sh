#!/usr/bin/env bash
# The keyboard focus ring seen on screen: for a button, a radio button and a
# failed (orange) result box, a screenshot with the focus elsewhere and one
# with the focus brought back by the keyboard; the ring, what differs, must
# stand out at 3:1 or more from the colours beside it.
set -euo pipefail

program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$(dirname "$0")/../lib/scratch.sh"

# within, start_desktop.
source "$here/../lib/desktop.sh"
start_desktop "$work"

(cd "$work" && exec env QT_QPA_PLATFORM=xcb "$program") >"$work/program.log" 2>&1 &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1) || fail "no window"
within 100 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q =" || fail "window not managed"
timeout 10 xdotool windowactivate --sync "$window" || fail "window not activated"

# Places in the window's client area: a group box's controls sit at the box's
# place plus its frame (2, 16).
inputs_x=$((10 + 2)) inputs_y=$((8 + 16))
results_x=$((336 + 2)) results_y=$((8 + 16))
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
key() {
    xdotool key --clearmodifiers "$1"
    # Time for the program to repaint.
    sleep 0.3
}
shot() { import -window "$window" "$work/$1.png"; }
# zone NAME X Y W H: both screenshots of the zone, compared.
zone() {
    local geometry="$4x$5+$2+$3"
    convert "$work/without.png" -crop "$geometry" txt:- >"$work/without.txt"
    convert "$work/with.png" -crop "$geometry" txt:- >"$work/with.txt"
    python3 "$here/focus_ring_contrast.py" "$work/without.txt" "$work/with.txt" "$1" || failed=1
}
failed=0

# A button: Fermer has the focus at start; Tab takes it away, Shift+Tab brings
# it back by the keyboard.
key Tab
shot without
key shift+Tab
shot with
zone "button (Fermer)" $((591 - 4)) $((310 - 4)) $((75 + 8)) $((26 + 8))

# A radio button: the chosen entry of the circle of confusion, next after the
# distance while the other format and focal length are not chosen.
click $((inputs_x + 230 + 36)) $((inputs_y + 148 + 11))
key Tab
key Tab
shot without
key shift+Tab
shot with
zone "radio button" $((inputs_x + 4)) $((inputs_y + 176)) 304 126

# An orange box: a distance no closer than the focal length empties the depth
# of field; its box is reached by the keyboard from the one after it.
click $((inputs_x + 230 + 36)) $((inputs_y + 148 + 11))
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 "0"
click $((results_x + 150 + 40)) $((results_y + 126 + 11))
key Tab
shot without
key shift+Tab
shot with
orange=$(convert "$work/with.png" -crop "1x1+$((results_x + 150 + 40))+$((results_y + 126 + 11))" -format '%[hex:p{0,0}]' info:)
[ "${orange:0:6}" = FF8040 ] || fail "the depth of field box is #$orange, not orange: the computation did not fail"
zone "orange box (Profondeur de champ)" $((results_x + 150 - 3)) $((results_y + 126 - 3)) $((80 + 6)) $((23 + 6))

[ "$failed" -eq 0 ] || fail "a focus ring under 3:1"
echo "focus rings at 3:1 or more on a button, a radio button and an orange box"
