# Sourced after scratch.sh, with desktop.sh, by the end-to-end scripts (bash)
# that run the real program `program` under strace on their own X server:
# skips without strace, makes $work/runtime, starts the program in a folder
# holding $work/found with its window focused, clicks Fermer and looks for
# the report box (a window titled "Valeurs non enregistrées").

command -v strace >/dev/null || { echo "SKIP: strace is not installed"; exit 77; }
mkdir -m 700 "$work/runtime"

# The program strace runs (strace's first child may be its own probe).
traced_program() {
    local child
    for child in $(cat /proc/"$program_pid"/task/*/children 2>/dev/null); do
        [ "$(readlink /proc/"$child"/exe)" = "$(realpath "$program")" ] && echo "$child" && return
    done
}

# The program first: strace killed would leave it running, untraced.
trap 'if [ -n "$program_pid" ]; then kill -9 $(traced_program) 2>/dev/null || true; fi; cleanup' EXIT

reports() { xdotool search --onlyvisible --name '^Valeurs non enregistr' 2>/dev/null | wc -l; }
box_shown() { [ "$(reports)" -ge 1 ]; }
box_gone() { [ "$(reports)" -eq 0 ]; }

# start_traced CASE STRACE-OPTION...: the program in $work/CASE (`folder`)
# holding the found file, under strace with the given options writing
# $work/CASE.trace, its standard error in $work/CASE.stderr, its window
# (`window`) focused.
start_traced() {
    local case="$1"; shift
    folder="$work/$case"
    mkdir -p "$folder"
    cp "$work/found" "$folder/UserCfg.txt"
    # No session bus (its autolaunched daemon would outlive the program under
    # strace -f), no leak checker of a sanitizer build, which cannot run
    # under a tracer.
    (cd "$folder" && DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" XDG_RUNTIME_DIR="$work/runtime" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        QT_QPA_PLATFORM=xcb exec strace -f -qqq -o "$work/$case.trace" "$@" -- \
        sh -c 'exec "$0" 2>"$1"' "$program" "$work/$case.stderr") &
    program_pid=$!
    window="$(timeout 30 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" | head -n 1)" ||
        fail "$case: no window titled '$title'"
    # Framed and given the focus by the window manager before the click.
    within 100 sh -c "xdotool windowactivate --sync $window && [ \"\$(xdotool getwindowfocus)\" = $window ]" ||
        fail "$case: the window never got the focus"
}

# Fermer: 75 x 26 at (591, 310) of the client area.
click_fermer() {
    xdotool mousemove --sync --window "$window" 628 323
    xdotool click 1
}
