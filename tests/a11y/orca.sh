#!/usr/bin/env bash
# What a blind user hears: the real program and the real screen reader, Orca
# from Debian's archive, on an X server of the test's own. Orca's speech goes
# to a server that says nothing (orca_speech/); its debug log, where it writes
# every phrase it speaks, is the transcript. After each step of the table
# below (keys pressed as the user presses them), orca_heard.py checks what
# was said since the step began.
set -euo pipefail

# Orca refuses to start beside another of the same user's that it can see. As
# root the test runs in a process namespace of its own, where it sees none:
# the suite run meanwhile in a Debian root starts an Orca of its own.
if [ "$(id -u)" -eq 0 ] && [ -z "${PROFCHAMP_OWN_PROCESSES:-}" ] \
    && unshare --pid --fork --mount-proc true 2>/dev/null; then
    PROFCHAMP_OWN_PROCESSES=1 exec unshare --pid --fork --mount-proc --kill-child "$0" "$@"
fi

program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$(dirname "$0")/../lib/scratch.sh"
# python, skip, start_session_bus.
source "$here/../lib/accessibility_bus.sh"

command -v orca >/dev/null 2>&1 || skip "no screen reader (Debian package orca)"
# Elsewhere, another of the same user's, in any session, stops it.
! pgrep -u "$(id -u)" -x orca >/dev/null || skip "an Orca of this user runs already, and a second one would not start"

# within, start_desktop.
source "$here/../lib/desktop.sh"
start_desktop "$work"

start_session_bus
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Orca's settings: speech on, through the silent server; nothing of the
# user's own set-up applies.
mkdir "$work/orca"
cp "$here/orca_speech/user-settings.conf" "$work/orca/"
log="$work/orca/speech.log"
HOME="$work" PYTHONPATH="$here/orca_speech" \
    orca --user-prefs "$work/orca" --debug-file "$log" >"$work/orca.out" 2>&1 &
orca_pid=$!
# Orca may not end on SIGTERM once its display is gone: it is killed first.
trap 'kill -KILL "$orca_pid" 2>/dev/null || true; cleanup' EXIT
within 300 test -s "$log" || { cat "$work/orca.out" >&2; fail "Orca did not start"; }

# UserCfg.txt a folder: nothing is read (the default inputs) and closing
# fails to save, which the window says in a box.
mkdir "$work/UserCfg.txt"
# The bridge's debug messages too: Qt 6.4 says there, not in its warnings,
# that it was asked about an object it does not know.
(cd "$work" && exec env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    QT_LOGGING_RULES="qt.accessibility.atspi.debug=true" "$program") >"$work/program.log" 2>&1 &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1) || fail "no window"
within 100 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q =" || fail "window not managed"
timeout 10 xdotool windowactivate --sync "$window" || fail "window not activated"
# Orca speaks once it has found the program.
within 300 grep -q "SPEECH OUTPUT:" "$log" || { cat "$work/orca.out" >&2; fail "Orca says nothing"; }

lines() { wc -l <"$log"; }
failed=0
# step NAME KEYS EXPECTATION...: KEYS (xdotool key names, type:TEXT, or
# pace:TEXT typed at an ordinary pace, 0.3 s a key; separated by blanks)
# pressed, then what must and must not be heard. After typing, Orca's log
# must stay still for longer than the window's quiet time (one second)
# before the step is judged: what the results became comes only then.
step() {
    local name="$1" keys="$2" first key still=1
    shift 2
    first=$(lines)
    case "$keys" in *type:* | *pace:*) still=2.5 ;; esac
    for key in $keys; do
        if [ "${key#type:}" != "$key" ]; then
            xdotool type --delay 150 "${key#type:}"
        elif [ "${key#pace:}" != "$key" ]; then
            xdotool type --delay 300 "${key#pace:}"
        else
            xdotool key "$key"
        fi
        sleep 0.3
    done
    ORCA_HEARD_STILL=$still "$python" "$here/orca_heard.py" "$log" "$first" "$name" "$@" || failed=1
}

# Never heard on a move of the focus: the selection it took away. A box's
# value is heard whole and once, as the focus selects it: "VALUE selected".
quiet=(-unselected)
orca_major=$(orca --version | tr -dc 0-9. | cut -d. -f1)
# Nor after a key typed over that selection, where Orca 43 says nothing of
# it. Orca 48 says "Text unselected." there, whatever the window tells it:
# when it handles the key's text change or caret move it finds the selection
# it kept from the focus gone, and the key was no selecting one.
typed_quiet=(-unselected)
[ "$orca_major" -lt 48 ] || typed_quiet=()

# What the window said as it opened, from the start of the log.
"$python" "$here/orca_heard.py" "$log" 0 "window" "+Profondeur de champ." "=Fermer" || failed=1
step "Format" Tab "=Format du capteur" "=24 x 36 mm [35 mm]" "${quiet[@]}"
step "Focale" Tab "=Longueur focale de l'objectif" "=50 mm" "${quiet[@]}"
step "Ouverture" Tab "=Ouverture sélectionnée" "=F/5,6" "${quiet[@]}"
step "Distance" Tab "=Distance du sujet (mètres)" "=10 selected" "${quiet[@]}"
# Orca 48 names a radio entry's group after the panel it has just named
# (Orca 43 does not): the group's name, said once on 43, is said twice there.
# Orca 48 takes the group's name from the entry's label, else from the
# panel around it, which it has said already as the focus entered it; Orca
# 43 names a group only by the entry's label, which Orca 48 would say once
# more as part of the entry's own name.
group_once="="
[ "$orca_major" -lt 48 ] || group_once="+"
step "CalculCoC" Tab "=Calculé (standard 30 µm pour le 24 x 36)" "${group_once}Cercle de confusion (mm)" "${quiet[@]}"
step "DistMax" Tab "=Zone de netteté, à" "=30.1 m selected" "${quiet[@]}"
step "HyperFoc" Tab "=Hyperfocale" "=14.8 m selected" "${quiet[@]}"
step "DistMin" Tab "=Zone de netteté, de" "=5.99 m selected" "${quiet[@]}"
step "Profchamp" Tab "=Profondeur de champ" "=24.186 m selected" "${quiet[@]}"
step "CercleConf" Tab "=Cercle de confusion" "=0.0300 mm selected" "${quiet[@]}"
step "FocEquival" Tab "=Focale équivalente en 24/36" "=50 mm selected" "${quiet[@]}"
step "VitesseMin" Tab "=Vitesse min pour éviter le flou" "=1/55 s selected" "${quiet[@]}"
step "Gr" Tab "=Grandissement" "=0.00502 selected" "${quiet[@]}"
step "ChObjH" Tab "=Champ Objet, largeur" "=7.1 m selected" "${quiet[@]}"
step "ChObjV" Tab "=Champ Objet, hauteur" "=4.7 m selected" "${quiet[@]}"
step "Aide" Tab "=Aide" "${quiet[@]}"
step "ValDef" Tab "=Valeurs par défaut" "${quiet[@]}"
step "Fermer" Tab "=Fermer" "${quiet[@]}"

# The other format chosen in the list: the focus goes to its width, empty,
# which says it is to be filled; the results go, said once; its two boxes
# told apart, with their unit; back to 24 x 36, the results come back, said
# once. The entry chosen is not checked: the focus leaves the list as the
# entry is chosen, before Orca gets to the list's change. Orca 43 then finds
# the list without the focus and says nothing of it; Orca 48 handles the
# focus first and says the entry after the box, twice (the list's text, then
# its cursor).
step "back to Format" Tab "=Format du capteur"
step "choose the other format" "Down Down Down Down" "+Autre format, L (mm)" \
    "+Valeur à remplir : un nombre supérieur à zéro" "-Valeur invalide" \
    "=Calcul impossible : largeur de l'autre format invalide"
step "FrmV" Tab "=Autre format, H (mm)" "-Calcul impossible" "${quiet[@]}"
step "back up to Format" "shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab" "+Format du capteur"
step "back to 24 x 36" "Up Up Up Up" "=Calcul possible : résultats rétablis"
# The circle of confusion typed, then the photosite: each box with its unit.
step "to the circle" "Tab Tab Tab Tab" "=Calculé (standard 30 µm pour le 24 x 36)" \
    "${group_once}Cercle de confusion (mm)"
step "Imposé" Down "+Imposé"
step "CConf" Tab "=Cercle de confusion imposé (mm)" "${quiet[@]}"
step "Photosite" "shift+Tab Down" "+Photosite"
step "TaillePhS" Tab "=Taille du photosite (mm)" "${quiet[@]}"
step "CoeffPhS" Tab "=Coefficient du photosite" "${quiet[@]}"
step "Calculé again" "shift+Tab shift+Tab Up Up" "+Calculé (standard 30 µm pour le 24 x 36)"

# An unusable distance: why, heard once and whole once the typing pauses,
# and what the box should hold; the next keystroke, in the same state, adds
# nothing; then the recovery, once and whole. The key typed over the
# selection leaves no word of it (typed_quiet). Typed at an ordinary pace, only the state
# after the last key is said, whole: "3" already makes the results come back,
# "0" of "0.01" makes them go, "0" of "05" too, and back at "5".
step "to Distance" "shift+Tab" "+Distance du sujet (mètres)"
step "distance 0" "type:0" "!Calcul impossible : distance du sujet invalide" "${typed_quiet[@]}"
step "distance 00" "type:0" "-Calcul impossible" "-rétablis"
# Out and back, each move heard before the next: the box reached again
# describes what it holds.
step "away from Distance" "shift+Tab" "+Ouverture sélectionnée"
step "distance described" Tab "+un nombre de mètres supérieur à la longueur focale est attendu" \
    "-Valeur à remplir"
step "distance 3.7" "ctrl+a pace:3.7" "!Calcul possible : résultats rétablis" "-Calcul impossible" "${typed_quiet[@]}"
step "distance 0.01" "ctrl+a pace:0.01" "!Calcul impossible : distance du sujet invalide" "-rétablis" \
    "${typed_quiet[@]}"
step "distance 3.7 again" "ctrl+a pace:3.7" "!Calcul possible : résultats rétablis" "-Calcul impossible"
step "distance 05" "ctrl+a pace:05" "-Calcul impossible" "-rétablis" "${typed_quiet[@]}"

# Closing with a folder in the settings file's place: the box says first
# what it means, in plain words, then the failure, then what each button
# does; Continuer goes back to the window. The toolkit is then asked nothing
# it cannot answer about the box that closed: once Orca has spoken of the
# next box reached, it has handled every event of the box's closing.
step "close" "alt+F4" "=Valeurs non enregistrées" "=n'ont pas pu être enregistrées dans" \
    "<n'ont pas pu être enregistrées dans<Impossible d'enregistrer" "=Impossible d'enregistrer" \
    "+Continuer" "=Revenir à la fenêtre, où les valeurs saisies restent"
step "to Quitter" Tab "+Quitter" "=Fermer le calculateur sans enregistrer les valeurs saisies"
step "back to the window" Escape "+Distance du sujet (mètres)" "-Valeurs non enregistrées"
step "after the box" Tab "=Calculé (standard 30 µm pour le 24 x 36)"
asked_after=$(grep -c "Could not find accessible on path" "$work/program.log" || true)
[ "$asked_after" -eq 0 ] || {
    grep "Could not find accessible on path" "$work/program.log" | head -n 5 >&2
    echo "FAIL: the toolkit was asked $asked_after times about objects it did not know" >&2
    failed=1
}

[ "$failed" -eq 0 ] || fail "not heard as it should be (Orca's log: $log; the program's output: $work/program.log)"
echo "heard through Orca: every box told apart, every value once, a failure and its recovery once and whole," \
    "the failed-save box in plain words"
