#!/usr/bin/env bash
# profchamp.exe when the Windows session ends (a log-off, as Wine's
# `wineboot --end-session` carries it out: WM_QUERYENDSESSION to every
# window, then WM_ENDSESSION, TRUE when all agreed, and its own status 0,
# FALSE and 1 when one refused) while UserCfg.txt cannot be written (a
# folder stands in its place): the program holds the session's end with the
# failure's sentence as its reason (ShutdownBlockReasonCreate, a stub in
# Wine whose trace shows the call) and shows the failed-save box; its
# default button, Continuer, keeps the window open, refuses the log-off and
# releases the reason (ShutdownBlockReasonDestroy); the next log-off, the
# file writable again, saves and ends the program with status 0. Started
# anew with the save failing, the box's other button ends the program with
# status 1 and lets the log-off through.
# Usage: session_end.sh PROFCHAMP.EXE WINEPREFIX
set -euo pipefail

exe="$1"
prefix="$2-session-end"
here="$(cd "$(dirname "$0")" && pwd)"
title='Profondeur de champ.   Ver 1.6'
source "$here/../lib/scratch.sh"
end_first() { WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; }
# within, start_desktop.
source "$here/../lib/desktop.sh"

export PROFCHAMP_WINE_DISPLAY=1
"$here/under_wine.sh" "$prefix" cmd /c exit 0 >/dev/null 2>&1 || fail "the Wine prefix could not be made"
WINEPREFIX="$prefix" wineserver -w
start_desktop "$work"

folder="$work/Profchamp"
mkdir "$folder"
cp "$exe" "$folder/profchamp.exe"
settings="$folder/UserCfg.txt"
# A folder where the file should go, with a file in it: nothing can replace it.
block_save() { mkdir -p "$settings" && echo occupé >"$settings/dedans"; }

# The program's trace: Wine's notes on the calls it only stubs.
window=""
start() {
    (cd "$folder" && WINEDEBUG=-all,fixme+graphics exec "$here/under_wine.sh" "$prefix" profchamp.exe >"$work/program.log" 2>&1) &
    program_pid=$!
    window="$(timeout 60 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" | head -n 1)" ||
        fail "no window titled '$title'"
}
# The log-off, in the background; its status in $work/logoff.status once over.
log_off() {
    rm -f "$work/logoff.status"
    (
        status=0
        "$here/under_wine.sh" "$prefix" wineboot --end-session >"$work/logoff.log" 2>&1 || status=$?
        echo "$status" >"$work/logoff.status"
    ) &
}
logged_off() { [ -s "$work/logoff.status" ]; }
# wineboot's status: 0 when the session ended, 1 when a program refused.
logoff_status() { cat "$work/logoff.status"; }
# The failed-save box: a window titled "Valeurs non enregistrées" (matched
# by its start, as tests/lib/traced_window.sh does). wineboot puts
# up a window of its own when a program keeps it waiting (a few seconds):
# the box is made active once that one is there, and the keys go to it.
box=""
await_box() {
    local named='^Valeurs non enregistr'
    within 300 sh -c "xdotool search --onlyvisible --name '$named' | grep -vxq '$window'" ||
        fail "no failed-save box while the session ends"
    box="$(xdotool search --onlyvisible --name "$named" | grep -vx "$window" | head -n 1)"
    within 150 sh -c "xdotool search --onlyvisible --name . | grep -vx -e '$window' -e '$box' | grep -q ." || true
    timeout 10 xdotool windowactivate --sync "$box" >/dev/null 2>&1 || fail "the box does not take the focus"
}
# The calls' traces, in order.
held() { grep -c 'ShutdownBlockReasonCreate' "$work/program.log" || true; }
released() { grep -c 'ShutdownBlockReasonDestroy' "$work/program.log" || true; }
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
status_of_program() {
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    echo "$status"
}

block_save
start
log_off
await_box
# Held, with the failure's sentence, before the box is answered; not yet released.
[ "$(held)" = 1 ] || fail "the session's end was not held (ShutdownBlockReasonCreate called $(held) times)"
grep 'ShutdownBlockReasonCreate' "$work/program.log" | grep -q 'UserCfg.txt' ||
    fail "the reason given is not the failure's sentence: $(grep ShutdownBlockReasonCreate "$work/program.log")"
[ "$(released)" = 0 ] || fail "the reason was released before the box was answered"
logged_off && fail "the log-off went on while the box was open"
# Continuer, the default button.
xdotool key --clearmodifiers Return
within 300 logged_off || fail "the log-off is still waiting 30 s after the box was answered"
[ "$(logoff_status)" = 1 ] || fail "the log-off was not refused after Continuer (wineboot status $(logoff_status))"
within 100 sh -c "[ \$(grep -c ShutdownBlockReasonDestroy '$work/program.log') -ge 1 ]" ||
    fail "the reason was not released once the box was answered"
program_ended && fail "the program ended after Continuer"
xdotool search --onlyvisible --name "^${title//./\\.}\$" | grep -qx "$window" || fail "the window went after Continuer"
[ -d "$settings" ] || fail "UserCfg.txt's place changed"

# The file writable again, the next log-off saves and ends the program.
rm -r "$settings"
log_off
within 300 logged_off || fail "the second log-off is still waiting after 30 s"
[ "$(logoff_status)" = 0 ] || fail "the second log-off was refused (wineboot status $(logoff_status))"
within 300 program_ended || fail "the program still runs 30 s after the second log-off"
status="$(status_of_program)"
[ "$status" = 0 ] || fail "ended with status $status after a log-off that saved"
[ -f "$settings" ] && [ "$(grep -c $'\r$' "$settings" || true)" = 11 ] ||
    fail "no UserCfg.txt of eleven CR LF lines after the second log-off"

# The save failing again, the box's other button ends the program, status 1.
rm "$settings"
block_save
start
log_off
await_box
xdotool key --clearmodifiers Tab Return
within 300 program_ended || fail "the program still runs 30 s after the box's other button"
status="$(status_of_program)"
[ "$status" = 1 ] || fail "ended with status $status after Quitter"
within 300 logged_off || fail "the log-off is still waiting after the program ended"
[ "$(logoff_status)" = 0 ] || fail "the log-off was refused after Quitter (wineboot status $(logoff_status))"
echo "profchamp.exe at a log-off with a failing save: held with the failure's sentence, the box, Continuer refusing the log-off, the next log-off saving, Quitter ending with status 1"
