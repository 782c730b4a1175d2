#!/usr/bin/env bash
# The real program on its own X server with a file found at start too large
# to read, so kept as UserCfg.txt.bak before the save. Every flush of the
# folder from the one after the new file took the name on fails (strace): the
# first Fermer fails after the rename and shows the box; Continuer, Fermer
# again fails again; a SIGTERM with the box open fails a third time. Through
# all of it, UserCfg.txt.bak holds what was found at start, byte for byte.
# Which flush of the folder that is, is read from a trace of a clean run.
set -euo pipefail

program="$(realpath "$1")"
title='Profondeur de champ.   Ver 1.6'
# work, helpers, program_pid, cleanup, fail.
source "$(dirname "$0")/../lib/scratch.sh"

# strace names descriptors by their real paths.
work="$(realpath "$work")"
# traced_program, box_shown, box_gone, start_traced, click_fermer.
source "$(dirname "$0")/../lib/traced_window.sh"
# within, start_desktop.
source "$(dirname "$0")/../lib/desktop.sh"
start_desktop "$work"
# Over 1 MiB: not read at start, a backup is due.
seq -f 'ligne %g, trouvée au démarrage' 1 50000 >"$work/found"

ended() {
    within 200 sh -c "! kill -0 $program_pid" || fail "$1: still running 20 s later"
    status=0; wait "$program_pid" || status=$?; program_pid=""
}

# A clean run, traced: the calls of the save's main thread that flush or rename.
start_traced clean -y -e trace=fsync,rename,renameat,renameat2
click_fermer
ended "clean run"
[ "$status" -eq 0 ] || fail "clean run: exit status $status: $(cat "$work/clean.stderr")"
cmp -s "$work/clean/UserCfg.txt.bak" "$work/found" || fail "clean run: no backup of the file found"
main_thread="$(head -n 1 "$work/clean.trace" | awk '{print $1}')"
# Among the flushes of the folder, the first after the rename onto UserCfg.txt.
nth="$(awk -v pid="$main_thread" -v folder="<$work/clean>" '
    $1 != pid { next }
    /rename/ && /UserCfg\.txt"(, [A-Z_]+)?\)/ { renamed = 1; next }
    $2 ~ /^fsync\(/ && index($2, folder) { count++; if (renamed) { print count; exit } }
' "$work/clean.trace")"
[ -n "$nth" ] || fail "the clean run's trace shows no flush of the folder after the rename: $(cat "$work/clean.trace")"
echo "the folder's flush after the rename is its flush number $nth"

# The same, every flush of the folder from that one on failing.
start_traced failing -P "$work/failing" -e trace=fsync -e inject=fsync:error=EIO:when="$nth+"
click_fermer
within 200 box_shown || fail "first Fermer: no report box"
cmp -s "$work/failing/UserCfg.txt.bak" "$work/found" || fail "first Fermer: the backup is not the file found"
# Escape answers "Continuer": the window stays open.
xdotool key --clearmodifiers Escape
within 100 box_gone || fail "the box did not go on Escape"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended after Continuer"
within 100 sh -c "xdotool windowactivate --sync $window" || fail "the window did not get the focus back"
click_fermer
within 200 box_shown || fail "second Fermer: no report box"
cmp -s "$work/failing/UserCfg.txt.bak" "$work/found" ||
    fail "second Fermer: the backup now holds $(head -c 200 "$work/failing/UserCfg.txt.bak" | od -c | head -n 3)"
# A log-out with the box open.
kill -TERM "$(traced_program)"
ended "SIGTERM with the box open"
[ "$status" -eq 1 ] || fail "exit status $status after a failed save on SIGTERM"
grep -q "^Impossible d'enregistrer « .* » (.*) : .*" "$work/failing.stderr" && [ "$(wc -l <"$work/failing.stderr")" -eq 1 ] ||
    fail "standard error is not one failure line: $(cat "$work/failing.stderr")"
cmp -s "$work/failing/UserCfg.txt.bak" "$work/found" ||
    fail "after SIGTERM: the backup holds $(head -c 200 "$work/failing/UserCfg.txt.bak" | od -c | head -n 3)"
echo "three failed saves: the backup still holds the file found at start; $(cat "$work/failing.stderr")"
