#!/usr/bin/env bash
# The layers stay as drawn: each folder includes headers only from the
# folders it may use, and the widget-free ones include no Qt at all.
# Usage: check_layers.sh SOURCE_ROOT
set -euo pipefail
root="$1"

# folder: the other folders of the program it may include from.
declare -A may_use=(
    [app]="window caption"
    [window]="optics look settings_file help numbers caption"
    [optics]="numbers"
    [look]=""
    [caption]=""
    [settings_file]="numbers optics"
    [help]="caption"
    [numbers]=""
    [tools]=""
)
# Folders whose code is standard C++ only.
qt_free="optics numbers"

faults=0
report() {
    echo "$1"
    faults=$((faults + 1))
}

for folder in "${!may_use[@]}"; do
    [ -d "$root/$folder" ] || report "$folder/: missing"
    while IFS= read -r -d '' file; do
        relative="${file#"$root"/}"
        while IFS= read -r line; do
            included="$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$line")"
            case "$included" in
                */*) used="${included%%/*}" ;;
                *) continue ;; # beside the file itself
            esac
            [ "$used" = "$folder" ] && continue
            if [[ " ${may_use[$folder]} " != *" $used "* ]]; then
                report "$relative: includes \"$included\", but $folder/ may not use $used/"
            fi
        done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
        if [[ " $qt_free " == *" $folder "* ]] && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file"; then
            report "$relative: includes Qt, but $folder/ is standard C++ only"
        fi
    done < <(find "$root/$folder" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
done

# A folder of the program that the table above does not know escapes the check.
for dir in "$root"/*/; do
    name="$(basename "$dir")"
    case "$name" in
        tests | bench | fuzz | scripts | data | docs | cmake | build* | dist) continue ;;
    esac
    [ -n "${may_use[$name]+known}" ] || report "$name/: a folder the layer table does not know"
done

if [ "$faults" -gt 0 ]; then
    echo "$faults include(s) against the layers"
    exit 1
fi
echo "every include follows the layers"
