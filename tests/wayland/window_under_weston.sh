#!/usr/bin/env bash
# The real program on a Wayland compositor (weston, headless) through the
# toolkit's Wayland plugin: the window says which desktop entry it belongs to,
# announces its fixed size with its own title strip and nothing to maximise,
# and when the compositor goes away, stopped or killed, the inputs are saved as
# at any other ending.
set -euo pipefail

program="$1"
source "$(dirname "$0")/../lib/scratch.sh"
source "$(dirname "$0")/../lib/desktop.sh"
source "$(dirname "$0")/../lib/wayland.sh"
skip_unless_weston

# The last value of a request in the client's protocol log, as "W H". The
# log names objects as xdg_toplevel@14 up to libwayland 1.21 (Debian 12),
# xdg_toplevel#14 later.
last_request() { sed -n "s/.*-> xdg_[a-z_]*[@#][0-9]*\.$1(\(.*\))$/\1/p" "$work/program.log" | tail -n 1 | tr -d ','; }

# ending SIGNAL [SEED]: a fresh compositor and program in a fresh folder
# (holding SEED as UserCfg.txt if given), the compositor ended by SIGNAL once
# the window is on screen.
ending() {
    local signal="$1" seed="${2:-}" folder="$work/$1"
    mkdir -p "$folder/travail"
    [ -z "$seed" ] || cp "$seed" "$folder/travail/UserCfg.txt"
    start_weston "$folder"
    start_on_wayland "$folder/travail" "$program" "$work/program.log"

    if [ "$signal" = TERM ]; then
        # The desktop entry's name, for the task bar's icon and grouping.
        grep -q -- '-> xdg_toplevel[@#][0-9]*\.set_app_id("profchamp")' "$work/program.log" ||
            fail "app_id is not profchamp: $(grep -o 'set_app_id(.*)' "$work/program.log")"
        # A fixed size: the window's own title strip over the 680 x 348 client
        # area, the window geometry the whole surface (no frame of the
        # toolkit's around it), and buffers of that size (nothing drawn
        # around it either).
        local smallest largest geometry buffer
        smallest=$(last_request set_min_size)
        largest=$(last_request set_max_size)
        geometry=$(last_request set_window_geometry)
        [ -n "$smallest" ] && [ "$smallest" = "$largest" ] ||
            fail "not of fixed size: smallest '$smallest', largest '$largest'"
        [ "$geometry" = "0 0 $smallest" ] || fail "fixed at $smallest, window geometry $geometry"
        read -r width height <<<"$smallest"
        [ "$width" -eq 680 ] && [ "$height" -gt 348 ] && [ "$height" -le 400 ] ||
            fail "fixed at $smallest: not a 680 x 348 client area under a title strip"
        buffer=$(sed -n 's/.*-> wl_shm_pool[@#][0-9]*\.create_buffer(new id wl_buffer[@#][0-9]*, [0-9]*, \([0-9]*\), \([0-9]*\), .*/\1 \2/p' \
            "$work/program.log" | tail -n 1)
        [ "$buffer" = "$smallest" ] || fail "window of $smallest drawn in a buffer of '$buffer'"
    fi

    kill -"$signal" "$weston_pid"
    within 100 sh -c "! kill -0 $program_pid" || fail "still running 10 s after the compositor's SIG$signal"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    # Nothing to maximise: never asked of the compositor, nor a title bar of
    # its own beside the window's.
    ! grep -q -- '-> xdg_toplevel[@#][0-9]*\.set_maximized(' "$work/program.log" ||
        fail "the window asked to be maximised"
    ! grep -qE -- '-> (zxdg_toplevel_decoration_v1[@#][0-9]*\.set_mode\(2\)|org_kde_kwin_server_decoration[@#][0-9]*\.request_mode\(2\))' \
        "$work/program.log" || fail "the window asked the compositor for a title bar"
    [ "$status" -eq 0 ] || fail "compositor ended by SIG$signal: status $status, though the settings were to be saved"
    local settings="$folder/travail/UserCfg.txt"
    [ -f "$settings" ] || fail "compositor ended by SIG$signal: no UserCfg.txt"
    [ "$(wc -l <"$settings")" -eq 11 ] && [ "$(grep -c $'\r$' "$settings")" -eq 11 ] ||
        fail "compositor ended by SIG$signal: UserCfg.txt is not eleven CR LF lines"
    if [ -n "$seed" ]; then
        [ "$(sed -n 8p "$settings")" = $'4.2\r' ] || fail "compositor ended by SIG$signal: the distance read at start is lost"
    fi
    echo "compositor ended by SIG$signal: settings saved"
}

# No input can be typed on a headless compositor: the second run starts from
# the first one's file, its distance changed and its lines ended the Unix way,
# and has to write back that distance with the program's own line ends.
ending TERM
sed '8s/.*/4.2/' "$work/TERM/travail/UserCfg.txt" | tr -d '\r' >"$work/seed"
ending KILL "$work/seed"
echo "window on weston: app_id profchamp, fixed size under its own title strip, never maximised, saved when the compositor goes"
