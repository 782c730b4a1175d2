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
# Their logs go in FOLDER. Exports DISPLAY and sets desktop_server to the X
# server's process id; the server asks for no authority, and never resets
# when its last client leaves (the check that it answers is such a client:
# a reset then would refuse the window manager that comes right after).
#
# Several tests, and other Debian roots on the same network namespace (whose
# abstract X sockets they share), start servers at once: a server that
# announced its display and cannot be reached a moment later is started
# again, up to three times, rather than failing the test that wanted it.
start_desktop() {
    local folder="$1" attempt
    for attempt in 1 2 3; do
        start_desktop_once "$folder" && return 0
        echo "desktop attempt $attempt failed: $desktop_failure" >&2
        sed 's/^/  xvfb: /' "$folder/xvfb.log" >&2 || true
        sed 's/^/  openbox: /' "$folder/openbox.log" >&2 || true
        kill "$desktop_wm" "$desktop_server" 2>/dev/null || true
        wait "$desktop_wm" "$desktop_server" 2>/dev/null || true
    done
    fail "$desktop_failure"
}

start_desktop_once() {
    local folder="$1"
    desktop_wm="" desktop_failure=""
    rm -f "$folder/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$folder/display" 2>"$folder/xvfb.log" &
    desktop_server=$!
    if ! within 200 test -s "$folder/display"; then
        desktop_failure="Xvfb did not start"
        return 1
    fi
    export DISPLAY=":$(head -n 1 "$folder/display")"
    unset XAUTHORITY
    if ! within 100 xprop -root -len 0 _NET_SUPPORTING_WM_CHECK; then
        desktop_failure="Xvfb announced display $DISPLAY but does not answer there"
        return 1
    fi
    HOME="$folder" openbox --sm-disable >"$folder/openbox.log" 2>&1 &
    desktop_wm=$!
    if ! within 200 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
        desktop_failure="openbox did not start"
        return 1
    fi
    helpers+=("$desktop_server" "$desktop_wm")
}
