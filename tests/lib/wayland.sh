# A Wayland compositor of a test's own, for end-to-end scripts to source:
# weston on its headless back-end (no screen, no input), in a runtime folder
# of its own. The sourcing script defines fail() and an array `helpers` whose
# processes it ends at exit; desktop.sh's within() must be sourced first.

# Under the sanitizers, a program that ends normally on Wayland leaves what
# the toolkit's Wayland plugin allocated at start (the compositor's globals it
# binds, its EGL set-up), which it never frees: tests/lsan.supp leaves those
# out by the plugin's set-up functions, which only the slow unwinder's whole
# stacks reach.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"

# The toolkit's protocol log (WAYLAND_DEBUG=1, lines opening with "[") is
# noise beside the program's own words in what fail() shows.
program_log_noise='^\['

# Ends the script as skipped (77) where weston is missing.
skip_unless_weston() {
    command -v weston >/dev/null 2>&1 || { echo "SKIP: weston is not installed (Debian package weston)"; exit 77; }
}

# start_weston FOLDER: weston in FOLDER/runtime, its log in FOLDER/weston.log.
# Exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY, and weston_pid.
start_weston() {
    local folder="$1" backend version
    export XDG_RUNTIME_DIR="$folder/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY=wayland-test
    # Weston 10 (Debian 12) names its back-ends by their module, weston 12
    # and later (Debian 13 has 14) by a short name.
    version=$(weston --version 2>/dev/null | sed -n 's/^weston \([0-9]*\).*/\1/p')
    if [ "${version:-0}" -ge 12 ]; then backend=headless; else backend=headless-backend.so; fi
    weston --backend="$backend" --socket="$WAYLAND_DISPLAY" --idle-time=0 --width=1024 --height=768 \
        >"$folder/weston.log" 2>&1 &
    weston_pid=$!
    helpers+=("$weston_pid")
    within 200 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || { cat "$folder/weston.log" >&2; fail "weston did not start"; }
}

# start_weston_in_x FOLDER [SCALE]: weston as start_weston does, but on its
# X11 back-end inside a virtual X screen of its own, its output of scale
# SCALE (1 if not given): keys typed on that X server with xdotool reach
# weston as a real keyboard's, its own key bindings included (the headless
# back-end has no keyboard), and a screenshot of the X screen is what weston
# shows. Exports DISPLAY too; ends the script as skipped where Xvfb or
# xdotool is missing.
start_weston_in_x() {
    local folder="$1" scale="${2:-1}" backend version
    command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 ||
        { echo "SKIP: Xvfb and xdotool are needed to type to weston (Debian packages xvfb, xdotool)"; exit 77; }
    export XDG_RUNTIME_DIR="$folder/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY=wayland-test
    rm -f "$folder/display"
    Xvfb -displayfd 3 -screen 0 "$((1024 * scale))x$((768 * scale))x24" -nolisten tcp -noreset \
        3>"$folder/display" 2>"$folder/xvfb.log" &
    helpers+=("$!")
    within 200 test -s "$folder/display" || { cat "$folder/xvfb.log" >&2; fail "Xvfb did not start"; }
    export DISPLAY=":$(head -n 1 "$folder/display")"
    unset XAUTHORITY
    version=$(weston --version 2>/dev/null | sed -n 's/^weston \([0-9]*\).*/\1/p')
    if [ "${version:-0}" -ge 12 ]; then backend=x11; else backend=x11-backend.so; fi
    weston --backend="$backend" --use-pixman --socket="$WAYLAND_DISPLAY" --idle-time=0 --width=1024 --height=768 \
        --scale="$scale" >"$folder/weston.log" 2>&1 &
    weston_pid=$!
    helpers+=("$weston_pid")
    within 200 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || { cat "$folder/weston.log" >&2; fail "weston did not start"; }
    # With no window manager, the X keyboard follows the pointer: into
    # weston's window it goes, in a corner where no window's title strip is.
    xdotool mousemove "$((1024 * scale - 1))" "$((768 * scale - 1))"
}

# start_on_wayland FOLDER PROGRAM LOG: PROGRAM started in FOLDER through the
# toolkit's Wayland plugin, its output and protocol log in LOG, program_pid
# set; returns once it is on screen (a buffer attached after the first
# configure was answered). Skips (77) where the plugin is missing.
start_on_wayland() {
    local folder="$1" program="$2" log="$3"
    (cd "$folder" && exec env QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$program") >"$log" 2>&1 &
    program_pid=$!
    on_screen() { sed -n '/ack_configure/,$p' "$log" | grep -q 'attach(wl_buffer'; }
    if ! within 300 on_screen; then
        if grep -q 'platform plugin "wayland"' "$log"; then
            echo "SKIP: the toolkit's Wayland plugin is not installed (Debian package qt6-wayland)"
            exit 77
        fi
        fail "no window on the compositor"
    fi
}
