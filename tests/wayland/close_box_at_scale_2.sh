#!/usr/bin/env bash
# The real program on weston at scale 2 (X11 back-end, screenshot of the X
# screen it draws on): the title strip's close box is a cross drawn on the
# screen's own pixels, twice its size in them, in two colours, not a small
# picture scaled up.
set -euo pipefail

program="$1"
here="$(dirname "$0")"
source "$here/../lib/scratch.sh"
source "$here/../lib/desktop.sh"
source "$here/../lib/wayland.sh"
skip_unless_weston
command -v import >/dev/null 2>&1 || { echo "SKIP: import is needed for the screenshot (Debian package imagemagick)"; exit 77; }
start_weston_in_x "$work" 2

mkdir -p "$work/travail"
start_on_wayland "$work/travail" "$program" "$work/program.log"
# Drawn at scale 2: buffers of scale 2.
within 300 grep -q 'set_buffer_scale(2)' "$work/program.log" || fail "no window drawn at scale 2 on the compositor"
# Time for weston to show the frame.
sleep 1
import -window root -depth 8 "ppm:$work/shot.ppm"
# A 10 x 10 cross, 20 x 20 device pixels or more; a 40-pixel square around
# its centre lies inside the 24 x 24 box.
python3 "$here/close_box_sharp.py" "$work/shot.ppm" 18 40 || fail "the close box is not sharp at scale 2"
kill "$program_pid"
wait "$program_pid" || true
program_pid=""
echo "close box at scale 2: sharp"
