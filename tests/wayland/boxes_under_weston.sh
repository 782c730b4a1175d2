#!/usr/bin/env bash
# The real program's message boxes on a Wayland compositor (weston, its X11
# back-end typed to through xdotool): the failed-save box and the help
# page's warning box carry no maximise of the toolkit's; weston's own
# bindings making a box or the window maximised or full screen are refused,
# the program survives them, the box's button still works and the window
# still closes and saves.
set -euo pipefail

program="$1"
source "$(dirname "$0")/../lib/scratch.sh"
source "$(dirname "$0")/../lib/desktop.sh"
source "$(dirname "$0")/../lib/wayland.sh"
skip_unless_weston
start_weston_in_x "$work"

log="$work/program.log"
# Object names in the client's protocol log: xdg_toplevel@14 up to
# libwayland 1.21 (Debian 12), xdg_toplevel#14 later.
id='[@#]'

# The shell's side of the protocol log, for a failure's report.
shell_log() { grep -E "(xdg_toplevel|wl_keyboard)$id[0-9]*\.(configure|destroy|set_parent|set_title|unset_maximized|enter|leave)" "$log" | tail -n 20 >&2; }
alive() { kill -0 "$program_pid" 2>/dev/null || fail "$1: the program is gone"; }
logged() { grep -qE -- "$1" "$log"; }

# start FOLDER PROGRAM: PROGRAM started in FOLDER, on screen.
start() {
    start_on_wayland "$1" "$2" "$log"
    # Typed keys go where weston's keyboard focus is.
    within 100 grep -qE "wl_keyboard$id[0-9]*\.enter\(" "$log" || fail "the window never got the keyboard"
}

# toplevel REQUEST: the number of the last xdg_toplevel that sent REQUEST.
toplevel() { sed -n "s/.*-> xdg_toplevel$id\([0-9]*\)\.$1.*/\1/p" "$log" | tail -n 1; }

# refused WHAT TOPLEVEL STATE: one of weston's bindings makes the toplevel
# with the keyboard focus maximised (super+shift+m) or full screen
# (super+shift+f); it must be told so with a size, and answer by asking to
# be back in its normal state.
refused() {
    local what="$1" toplevel="$2" state="$3" keys before
    case "$state" in
        maximized) keys=super+shift+m ;;
        fullscreen) keys=super+shift+f ;;
    esac
    before=$(wc -l <"$log")
    xdotool key "$keys"
    configured() { tail -n +"$before" "$log" | grep -qE "xdg_toplevel$id$toplevel\.configure\([1-9][0-9]*, [1-9]"; }
    within 100 configured || { shell_log; fail "$what: weston did not make it $state"; }
    asked_back() { tail -n +"$before" "$log" | grep -qE -- "-> xdg_toplevel$id$toplevel\.unset_$state\(\)"; }
    within 50 asked_back || fail "$what: made $state, and did not ask to be back in its normal state"
    alive "$what made $state"
}

# back_to_window TOPLEVEL: once the box is gone, weston gives the window
# the keyboard again (told as activated), its bindings with it.
back_to_window() {
    local closed
    closed=$(grep -nE -- "-> xdg_toplevel$id$box\.destroy\(\)" "$log" | cut -d: -f1)
    activated() { tail -n +"$closed" "$log" | grep -qE "xdg_toplevel$id$1\.configure\(0, 0, array\[4\]\)"; }
    within 50 activated "$1" || { shell_log; fail "the window did not get the keyboard back"; }
}

# press WHAT: the focused button pressed (drawn pressed, which the toolkit
# would commit at its fixed size), then released.
press() {
    xdotool keydown space
    sleep 0.5
    alive "$1 drawn pressed"
    xdotool keyup space
}

# The box has no title bar of the toolkit's: its window geometry is the
# fixed size it announces (the toolkit's bar and frame would come around
# it), and it never asks to be maximised.
no_toolkit_title_bar() {
    local what="$1" toplevel="$2" smallest largest surface geometry
    smallest=$(sed -n "s/.*-> xdg_toplevel$id$toplevel\.set_min_size(\(.*\))$/\1/p" "$log" | tail -n 1)
    largest=$(sed -n "s/.*-> xdg_toplevel$id$toplevel\.set_max_size(\(.*\))$/\1/p" "$log" | tail -n 1)
    [ -n "$smallest" ] && [ "$smallest" = "$largest" ] || fail "$what: not of fixed size ('$smallest', '$largest')"
    surface=$(sed -n "s/.*-> xdg_surface$id\([0-9]*\)\.get_toplevel(new id xdg_toplevel$id$toplevel)$/\1/p" "$log")
    geometry=$(sed -n "s/.*-> xdg_surface$id$surface\.set_window_geometry(\(.*\))$/\1/p" "$log" | head -n 1)
    [ "$geometry" = "0, 0, $smallest" ] || fail "$what: of fixed size $smallest, but a window geometry of $geometry"
    ! logged -- "-> xdg_toplevel$id[0-9]*\.set_maximized\(" || fail "$what: the program asked to be maximised"
}

# saved_and_ended FOLDER WHAT: the program ends by itself with status 0 and
# UserCfg.txt holds eleven CR LF lines.
saved_and_ended() {
    local folder="$1" what="$2" status=0
    within 100 sh -c "! kill -0 $program_pid" || fail "$what: the window did not close"
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq 0 ] || fail "$what: status $status"
    ! logged 'wl_display[@#][0-9]*\.error' || fail "$what: a protocol error"
    [ "$(wc -l <"$folder/UserCfg.txt")" -eq 11 ] && [ "$(grep -c $'\r$' "$folder/UserCfg.txt")" -eq 11 ] ||
        fail "$what: UserCfg.txt is not eleven CR LF lines"
}

# The failed-save box: UserCfg.txt is a folder, so closing cannot save.
# Fermer is pressed with the window maximised.
folder="$work/save"
mkdir -p "$folder/UserCfg.txt"
start "$folder" "$program"
main=$(toplevel set_title)
refused "window" "$main" maximized
press "Fermer" # Fermer has the focus
within 100 sh -c "grep -qE -- '-> xdg_toplevel$id[0-9]*\.set_parent\(' '$log'" || fail "no box on a failed save"
box=$(toplevel set_parent)
no_toolkit_title_bar "failed-save box" "$box"
refused "failed-save box" "$box" maximized
press "failed-save box's Continuer"
within 50 sh -c "grep -qE -- '-> xdg_toplevel$id$box\.destroy\(\)' '$log'" || fail "Continuer did not close the failed-save box"
alive "Continuer pressed"
back_to_window "$main"
echo "failed-save box: maximise refused, Continuer works"

# The window itself, full screen, now that it can save.
rmdir "$folder/UserCfg.txt"
refused "window" "$main" fullscreen
press "Fermer"
saved_and_ended "$folder" "window made full screen, then closed"
echo "window: maximise and full screen refused, Fermer works"

# The help page's warning box: the program alone in its folder, no page
# beside it.
folder="$work/help"
mkdir -p "$folder"
cp "$program" "$folder/profchamp"
start "$folder" "$folder/profchamp"
main=$(toplevel set_title)
xdotool key shift+Tab shift+Tab space # from Fermer back to Aide
within 100 sh -c "grep -qE -- '-> xdg_toplevel$id[0-9]*\.set_title\(\"Warning\"\)' '$log'" || fail "no warning box from Aide"
box=$(toplevel 'set_title("Warning")')
no_toolkit_title_bar "warning box" "$box"
refused "warning box" "$box" fullscreen
refused "warning box" "$box" maximized
press "warning box's OK"
within 50 sh -c "grep -qE -- '-> xdg_toplevel$id$box\.destroy\(\)' '$log'" || fail "OK did not close the warning box"
alive "OK pressed"
back_to_window "$main"
xdotool key Tab Tab space # from Aide on to Fermer
saved_and_ended "$folder" "window closed after the warning box"
echo "warning box: full screen and maximise refused, OK works"
