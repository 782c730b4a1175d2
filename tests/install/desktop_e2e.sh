#!/usr/bin/env bash
# The installed calculator on a real X server with a window manager: type a
# distance, close the window through its close box, find the distance on line 8
# of UserCfg.txt, start again and check that the file is read back (closing
# again writes the same file). On the way, the help button
# hands the page beside the real executable to the opener.
# Usage: desktop_e2e.sh BUILD_DIR CMAKE
set -euo pipefail
build=$1 cmake=$2

tmp=$(mktemp -d)
pids=()    # the calculator's runs
helpers=() # the desktop's
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for ((i = ${#helpers[@]} - 1; i >= 0; i--)); do kill "${helpers[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# within, start_desktop.
source "$(dirname "$0")/../lib/desktop.sh"

prefix="$tmp/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "install"; }

# The close box belongs to the window manager: without one there is none.
start_desktop "$tmp"

# A stand-in for the desktop's opener records what the help button asks for.
mkdir -p "$tmp/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/opened"\n' "$tmp" >"$tmp/bin/xdg-open"
chmod +x "$tmp/bin/xdg-open"

work="$tmp/travail"
mkdir -p "$work"
app_pid=
window=

start_calculator() {
  (cd "$work" && PATH="$tmp/bin:$PATH" QT_QPA_PLATFORM=xcb exec "$prefix/bin/profchamp") \
    >>"$tmp/app.log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
  find_window() { window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1); [ -n "$window" ]; }
  within 300 find_window || { cat "$tmp/app.log"; fail "no window"; }
  # Once framed by the window manager, the window can take the focus.
  within 100 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q =" || fail "window not managed"
  timeout 10 xdotool windowactivate --sync "$window" || fail "window not activated"
}

# Inside the window (client area): group box 10,8 + frame 2,16 + box place and half its size.
click_in_window() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

close_calculator() {
  # The close box: the rightmost button of openbox's title bar, above the
  # window's top right corner (the frame's extents say how far).
  local left right top bottom width
  IFS=', ' read -r left right top bottom <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= *//')"
  width=$(xwininfo -id "$window" | sed -n 's/^ *Width: *//p')
  xdotool mousemove --window "$window" $((width + right - 10)) $((-top / 2)) click 1
  within 200 sh -c "! kill -0 $app_pid 2>/dev/null" || fail "the window did not close"
  local status=0
  wait "$app_pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$tmp/app.log"; fail "exit status $status"; }
}

# First run: empty working directory, defaults, type a distance.
start_calculator
click_in_window $((10 + 2 + 230 + 36)) $((8 + 16 + 148 + 11))  # Distance
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 "3.7"
sleep 0.3
close_calculator

settings="$work/UserCfg.txt"
[ -f "$settings" ] || fail "no UserCfg.txt in the working directory"
[ "$(sed -n 8p "$settings")" = $'3.7\r' ] || fail "line 8 is '$(sed -n 8p "$settings" | od -c | head -n2)'"
[ "$(wc -l <"$settings")" -eq 11 ] || fail "not eleven lines"
[ "$(grep -c $'\r$' "$settings")" -eq 11 ] || fail "lines not ended by CR LF"
cp "$settings" "$tmp/first"

# Second run: started through the link in bin/, the inputs come back; the help
# button finds the page beside the real executable.
start_calculator
click_in_window $((344 + 37)) $((310 + 13))  # Aide
within 200 test -s "$tmp/opened" || fail "the help button opened nothing"
[ "$(cat "$tmp/opened")" = "$prefix/lib/profchamp/profchamp.html" ] || fail "opened $(cat "$tmp/opened")"
close_calculator
cmp -s "$tmp/first" "$settings" || { diff <(od -c "$tmp/first") <(od -c "$settings") || true; fail "the inputs did not come back"; }
echo "desktop end to end: ok"
