#!/usr/bin/env bash
# The real program read through the real accessibility bus, as a screen
# reader reads it: an X server, a session bus with the accessibility bus on
# it, and Debian's AT-SPI bindings for Python (read_window.py) doing the
# reading while the keyboard types a distance the computation cannot use,
# then a usable one.
set -euo pipefail

program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$(dirname "$0")/../lib/scratch.sh"
# python, skip, start_session_bus.
source "$here/../lib/accessibility_bus.sh"
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    skip "no AT-SPI bindings for $python (Debian packages python3-gi, gir1.2-atspi-2.0)"

# within, start_desktop.
source "$here/../lib/desktop.sh"
start_desktop "$work"

start_session_bus

# Told to expose itself to assistive technologies as it is when a screen
# reader runs.
(cd "$work" && exec env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program") >"$work/program.log" 2>&1 &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1) || fail "no window"
within 100 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q =" || fail "window not managed"
timeout 10 xdotool windowactivate --sync "$window" || fail "window not activated"

read_window() { timeout 60 "$python" "$here/read_window.py" "$program_pid" "$1" || fail "read as a screen reader: $1"; }
# The Distance box: group box 10,8 + frame 2,16 + box place and half its size.
type_distance() {
    xdotool mousemove --window "$window" $((10 + 2 + 230 + 36)) $((8 + 16 + 148 + 11)) click 1
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 40 "$1"
    # Time for the program to take the last keys in.
    sleep 0.3
}

read_window shown
# No closer than the focal length: nothing past the hyperfocal can be worked out.
type_distance 0
read_window failed
type_distance 3.7
read_window recovered
echo "read through the accessibility bus: named, labelled, failures told and cleared"
