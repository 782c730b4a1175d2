#!/usr/bin/env bash
# The real program on its own X server, its save failed by strace: Fermer
# shows the report box, "Continuer" leaves the window open with the file as
# it was and nothing on standard error; a SIGTERM then says it on standard
# error and ends with status 1. When nothing fails, Fermer closes at once
# with status 0 and nothing said.
set -euo pipefail

program="$1"
title='Profondeur de champ.   Ver 1.6'
# work, helpers, program_pid, cleanup, fail.
source "$(dirname "$0")/../lib/scratch.sh"
# traced_program, box_shown, box_gone, start_traced, click_fermer.
source "$(dirname "$0")/../lib/traced_window.sh"
# within, start_desktop.
source "$(dirname "$0")/../lib/desktop.sh"
start_desktop "$work"
# Inputs restored in full, on lines ended by LF: written back with CR LF.
printf '12\n21\n0\n42\n36\n24\n0.02\n3\n2\n0.005\n2\n' >"$work/found"
sed 's/$/\r/' "$work/found" >"$work/written"

# run CASE OPTION...: starts the program in a folder holding `found`,
# under strace with the given options, and clicks Fermer.
run() {
    start_traced "$@"
    click_fermer
}

# Nothing fails: the window closes, the inputs are saved, nothing is said.
run saved
within 200 sh -c "! kill -0 $program_pid" || fail "saved: still running 20 s after Fermer"
status=0; wait "$program_pid" || status=$?; program_pid=""
[ "$status" -eq 0 ] || fail "saved: exit status $status"
[ ! -s "$work/saved.stderr" ] || fail "saved: standard error says $(cat "$work/saved.stderr")"
cmp -s "$work/saved/UserCfg.txt" "$work/written" ||
    fail "saved: the file holds $(od -c "$work/saved/UserCfg.txt" | head -3)"
echo "saved: Fermer closed the window, status 0, nothing said"

# The new file cannot be written (a full disk), then it cannot take the old
# one's place (an I/O error, whichever of the rename calls makes it): every
# attempt fails the same way.
for case in "full disk:-e inject=pwrite64:error=ENOSPC" "replace fails:-e inject=rename,renameat,renameat2:error=EIO"; do
    name="${case%%:*}"; options="${case#*:}"
    # shellcheck disable=SC2086 # the options are words
    run "${name// /-}" $options
    folder="$work/${name// /-}"
    within 200 box_shown || fail "$name: no report box after Fermer"
    [ ! -s "$work/${name// /-}.stderr" ] || fail "$name: the box, and standard error too: $(cat "$work/${name// /-}.stderr")"
    # Escape answers "Continuer": the window stays open.
    xdotool key --clearmodifiers Escape
    within 100 box_gone || fail "$name: the box did not go on Escape"
    kill -0 "$program_pid" 2>/dev/null || fail "$name: the program ended after Continuer"
    cmp -s "$folder/UserCfg.txt" "$work/found" || fail "$name: the file changed: $(od -c "$folder/UserCfg.txt" | head -3)"
    leftovers="$(find "$folder" -name '.profchamp-*')"
    [ -z "$leftovers" ] || fail "$name: temporary left: $leftovers"
    # Ended by a signal now: the save fails again and says so.
    kill -TERM "$(traced_program)"
    within 200 sh -c "! kill -0 $program_pid" || fail "$name: still running 20 s after SIGTERM"
    status=0; wait "$program_pid" || status=$?; program_pid=""
    [ "$status" -eq 1 ] || fail "$name: exit status $status after a failed save on SIGTERM"
    lines="$(wc -l <"$work/${name// /-}.stderr")"
    grep -q "^Impossible d'enregistrer « .* » (.*) : .*" "$work/${name// /-}.stderr" && [ "$lines" -eq 1 ] ||
        fail "$name: standard error is not one failure line: $(cat "$work/${name// /-}.stderr")"
    cmp -s "$folder/UserCfg.txt" "$work/found" || fail "$name: the file changed on SIGTERM"
    echo "$name: box on Fermer, window kept on Continuer, on SIGTERM: $(cat "$work/${name// /-}.stderr"), status 1"
done
