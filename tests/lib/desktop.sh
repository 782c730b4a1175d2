# A desktop of a test's own, for end-to-end scripts to source: a virtual X
# screen on a free display with a window manager on it. The sourcing script
# defines fail() and an array `helpers` whose processes it ends at exit.

# Waits up to $1 tenths of a second for the command that follows to succeed.
within() {
    local tenths="$1"; shift
    for _ in $(seq "$tenths"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# start_desktop FOLDER: Xvfb, which tells its display number on descriptor 3,
# then openbox, which gives windows a frame, a close box and the focus on a
# click, with FOLDER as its home so that nothing of the user's set-up applies.
# Their logs go in FOLDER. Exports DISPLAY; the server asks for no authority.
start_desktop() {
    local folder="$1"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
    helpers+=($!)
    within 200 test -s "$folder/display" || { cat "$folder/xvfb.log" >&2; fail "Xvfb did not start"; }
    export DISPLAY=":$(head -n 1 "$folder/display")"
    unset XAUTHORITY
    HOME="$folder" openbox --sm-disable >"$folder/openbox.log" 2>&1 &
    helpers+=($!)
    within 200 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        { cat "$folder/openbox.log" >&2; fail "openbox did not start"; }
}
