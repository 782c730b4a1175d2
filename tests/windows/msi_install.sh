#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine in a fresh prefix of
# its own: installed silently, the program and its help page in
# %LOCALAPPDATA%\Programs\Profchamp, a Start-menu entry whose target, icon and
# working folder are read from the shortcut itself, the program started
# through it writing UserCfg.txt in %APPDATA%\Profchamp, one entry in the
# installed programs with the name, version, publisher and icon; another
# build of the same version, then a newer build, installed over it each leave
# one entry, the program once and the user's files, and the older one then
# refuses to go back over it; removal leaves UserCfg.txt and UserCfg.txt.bak
# and nothing of the program. The tables are read against the rules Windows
# Installer documents: the summary's Template names the product's language,
# the upgrade's range takes in the version itself, and the Start-menu entry is
# in its target's component.
# Usage: msi_install.sh PROFCHAMP.EXE VERSION
set -euo pipefail

exe="$1"
version="$2"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$here/../lib/scratch.sh"
prefix="$work/prefix"
end_first() { WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; }

for tool in wixl msiinfo lnkinfo xmllint; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/windows-deps installs it)"; exit 77; }
done

# within, start_desktop.
source "$here/../lib/desktop.sh"

wine() { "$here/under_wine.sh" "$prefix" "$@"; }
# A Windows path of a file of this machine, through Wine's drive Z:.
windows_path() { local path="Z:$1"; echo "${path//\//\\}"; }
# What Wine answers, without the CR of its line ends.
wine_text() { wine "$@" 2>/dev/null | tr -d '\r'; }

# What the installer is named from, read here as a user reads them.
appstream() { xmllint --xpath "string($1)" "$root/data/profchamp.metainfo.xml"; }
name="$(appstream '/component/name[not(@xml:lang)]')"
publisher="$(appstream '/component/developer/name')"
menu_name="$(sed -n 's/^Name=//p' "$root/data/profchamp.desktop" | head -n 1)"

# The build under test and a newer one: the last of the version's first three
# numbers one higher (Windows Installer compares those three only).
IFS=. read -r -a numbers <<<"$version"
numbers=("${numbers[@]:0:3}")
numbers[-1]=$((numbers[-1] + 1))
newer="$(IFS=.; echo "${numbers[*]}")"
mkdir "$work/stage"
cp "$exe" "$work/stage/profchamp.exe"
cp "$root/data/profchamp.html" "$work/stage/profchamp.html"
"$root/scripts/windows-msi" "$work/stage" "$version" "$work/profchamp.msi" || fail "wixl did not build the installer"
# Another build of the same version: a product code of its own.
"$root/scripts/windows-msi" "$work/stage" "$version" "$work/profchamp-rebuilt.msi" ||
    fail "wixl did not build the installer again"
"$root/scripts/windows-msi" "$work/stage" "$newer" "$work/profchamp-newer.msi" || fail "wixl did not build the newer installer"

# The package itself: every table readable, the summary filled in, and a
# per-user package (word count: compressed, no elevated privileges).
msi="$work/profchamp.msi"
tables="$(msiinfo tables "$msi")" || fail "msiinfo cannot list the tables"
# (An export writes the streams of binary columns into a folder of the table's name.)
for table in $tables; do
    (cd "$work" && msiinfo export "$msi" "$table" >/dev/null 2>&1) || fail "table $table cannot be read"
done
for table in File Component Directory Shortcut Registry Icon Property Upgrade CreateFolder; do
    grep -qx "$table" <<<"$tables" || fail "no $table table"
done
summary="$(msiinfo suminfo "$msi")" || fail "msiinfo cannot read the summary information"
for field in Title Subject Author Template 'Revision number (UUID)' Created Version Source Application; do
    [ -n "$(grep -F "$field: " <<<"$summary" | cut -d: -f2- | tr -d ' ')" ] || fail "summary information without $field"
done
[ "$(sed -n 's/^Subject: //p' <<<"$summary")" = "$name $version" ] || fail "summary subject: $(grep ^Subject <<<"$summary")"
[ "$(sed -n 's/^Author: //p' <<<"$summary")" = "$publisher" ] || fail "summary author: $(grep ^Author <<<"$summary")"
source_flags="$(sed -n 's/^Source: \([0-9]*\).*/\1/p' <<<"$summary")"
[ $((source_flags & 8)) -ne 0 ] || fail "the package asks for elevated privileges (word count $source_flags)"

# One table's rows, tab-separated, without the three lines of column names,
# types and keys.
rows() { (cd "$work" && msiinfo export "$msi" "$1") | tr -d '\r' | tail -n +4; }
# A column of the rows whose first column is KEY.
column() { awk -F '\t' -v key="$2" -v n="$3" '$1 == key {print $n}' <<<"$(rows "$1")"; }

# ProductLanguage must be one of the languages the Template lists (after its
# platform and a semicolon, separated by commas): the product's is French.
product_language="$(column Property ProductLanguage 2)"
[ "$product_language" = 1036 ] || fail "ProductLanguage is '$product_language', not 1036"
template="$(sed -n 's/^Template: //p' <<<"$summary")"
tr ',' '\n' <<<"${template#*;}" | grep -qx "$product_language" ||
    fail "the summary's Template '$template' does not list ProductLanguage $product_language"

# The upgrade that removes the installed product (not one that only detects)
# finds every version up to this one, this one included
# (msidbUpgradeAttributesVersionMaxInclusive, 512; msidbUpgradeAttributesOnlyDetect, 2).
upgrade_code="$(column Property UpgradeCode 2)"
awk -F '\t' -v code="$upgrade_code" -v version="$version" \
    '$1 == code && $3 == version && int($5 / 512) % 2 == 1 && int($5 / 2) % 2 == 0 {found = 1} END {exit !found}' \
    <<<"$(rows Upgrade)" || fail "no upgrade takes in version $version itself: $(rows Upgrade)"

# The Start-menu entry is installed with its target, by the component of
# profchamp.exe (ICE69), whose key path is a value under HKCU (ICE38, ICE43:
# a per-user shortcut that is not advertised).
shortcut_target="$(column Shortcut MenuShortcut 5)"
[ "$shortcut_target" = '[#ProfchampExe]' ] || fail "the shortcut's target is '$shortcut_target'"
shortcut_component="$(column Shortcut MenuShortcut 4)"
[ "$shortcut_component" = "$(column File ProfchampExe 2)" ] ||
    fail "the shortcut is in component $shortcut_component, profchamp.exe in $(column File ProfchampExe 2)"
key_path="$(column Component "$shortcut_component" 6)"
[ "$(column Registry "$key_path" 2)" = 1 ] || fail "the shortcut's component's key path $key_path is not under HKCU"

# A prefix that shows windows, on a display of the test's own.
export PROFCHAMP_WINE_DISPLAY=1
wine cmd /c exit 0 >/dev/null 2>&1 || fail "the Wine prefix could not be made"
WINEPREFIX="$prefix" wineserver -w
start_desktop "$work"

# The user's folders as Windows names them, and where they are here.
local_app_data="$(wine_text cmd /c echo %LOCALAPPDATA%)"
app_data="$(wine_text cmd /c echo %APPDATA%)"
unix() { wine_text winepath -u "$1"; }
install_folder="$(unix "$local_app_data\\Programs\\Profchamp")"
settings_folder="$(unix "$app_data\\Profchamp")"
shortcut_windows="$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\$menu_name.lnk"
shortcut="$(unix "$shortcut_windows")"

# The installed programs' entries named as the program: the product codes
# under which Windows keeps them (the Uninstall keys, the user's or the
# machine's), one a line. The list Wine shows must agree.
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'
entries() {
    local hive key
    for hive in HKCU HKLM; do
        { wine_text reg query "$hive\\$uninstall_key" || true; } | grep -F "\\Uninstall\\" | while read -r key; do
            [ "$(entry_value "${key##*\\}" DisplayName)" != "$name" ] || echo "${key##*\\}"
        done
    done
}
product_code() {
    local listed
    listed="$(entries)"
    [ "$(grep -c . <<<"$listed")" = 1 ] || fail "installed entries named '$name': $(grep -c . <<<"$listed"): $listed"
    [ "$(wine_text uninstaller --list | grep -cF "|||$name")" = 1 ] ||
        fail "Wine's list of installed programs: $(wine_text uninstaller --list)"
    echo "$listed"
}
# One value of the product's entry, wherever this Windows keeps it for a
# per-user install (Wine: the machine's list; Windows: the user's).
entry_value() {
    local hive
    for hive in HKCU HKLM; do
        wine_text reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" /v "$2" |
            sed -n "s/^ *$2 *REG_[A-Z_]* *//p" | grep . && return 0
    done
    return 0
}
# Windows Installer's own key of a product: the code's hex digits, the first
# three groups reversed, the last two by pairs of digits swapped.
packed_code() {
    local hex="${1//[\{\}-]/}"
    echo "$(rev <<<"${hex:0:8}")$(rev <<<"${hex:8:4}")$(rev <<<"${hex:12:4}")$(sed 's/\(.\)\(.\)/\2\1/g' <<<"${hex:16}")"
}
# The icon Windows Installer keeps for the product's entry (ARPPRODUCTICON).
product_icon() {
    wine_text reg query "HKCU\\Software\\Microsoft\\Installer\\Products\\$(packed_code "$1")" /v ProductIcon |
        sed -n 's/^ *ProductIcon *REG_SZ *//p' || true
}

install() {
    wine msiexec /i "$(windows_path "$1")" /qn >"$work/msiexec.log" 2>&1 || fail "msiexec /i $(basename "$1") /qn: status $?"
}

# Checks the entry, the files and the shortcut of an installed VERSION.
check_installed() {
    local code="$1" expected_version="$2"
    [ "$(entry_value "$code" DisplayName)" = "$name" ] || fail "entry name: '$(entry_value "$code" DisplayName)'"
    [ "$(entry_value "$code" DisplayVersion)" = "$expected_version" ] ||
        fail "entry version: '$(entry_value "$code" DisplayVersion)', not $expected_version"
    [ "$(entry_value "$code" Publisher)" = "$publisher" ] || fail "entry publisher: '$(entry_value "$code" Publisher)'"
    local icon
    icon="$(product_icon "$code")"
    [ -n "$icon" ] || fail "the entry has no icon"
    cmp -s "$(unix "$icon")" "$root/data/profchamp.ico" || fail "the entry's icon $icon is not profchamp.ico"

    cmp -s "$install_folder/profchamp.exe" "$exe" || fail "no profchamp.exe as built in $local_app_data\\Programs\\Profchamp"
    cmp -s "$install_folder/profchamp.html" "$root/data/profchamp.html" || fail "no help page beside profchamp.exe"
    [ "$(ls "$install_folder" | tr '\n' ' ')" = "profchamp.exe profchamp.html " ] ||
        fail "the program's folder holds: $(ls "$install_folder" | tr '\n' ' ')"
    [ -d "$settings_folder" ] || fail "no $app_data\\Profchamp"

    [ -f "$shortcut" ] || fail "no Start-menu entry '$menu_name'"
    local link
    link="$(lnkinfo "$shortcut")" || fail "lnkinfo cannot read the shortcut"
    lnk_field() { sed -n "s/^[[:space:]]*$1[[:space:]]*: //p" <<<"$link"; }
    [ "$(lnk_field 'Local path')" = "$local_app_data\\Programs\\Profchamp\\profchamp.exe" ] ||
        fail "the shortcut's target is '$(lnk_field 'Local path')'"
    [ "$(lnk_field 'Working directory')" = "$app_data\\Profchamp\\" ] ||
        [ "$(lnk_field 'Working directory')" = "$app_data\\Profchamp" ] ||
        fail "the shortcut's working folder is '$(lnk_field 'Working directory')'"
    cmp -s "$(unix "$(lnk_field 'Icon location')")" "$root/data/profchamp.ico" ||
        fail "the shortcut's icon '$(lnk_field 'Icon location')' is not profchamp.ico"
}

install "$work/profchamp.msi"
code="$(product_code)"
check_installed "$code" "$version"

# Started through the menu entry, as from the Start menu, and closed through
# its close box: the inputs go to the settings folder, none beside the program.
title_pattern='^Profondeur de champ\.   Ver '
wine start "$shortcut_windows" >"$work/program.log" 2>&1 || fail "the Start-menu entry does not start"
window="$(timeout 60 xdotool search --sync --onlyvisible --name "$title_pattern" | head -n 1)" ||
    fail "no window of the program started from the Start menu"
width="$(xwininfo -id "$window" | awk '/^ *Width:/ {print $2}')"
xdotool mousemove --window "$window" $((width - 14)) 12 click 1
within 150 sh -c "! xdotool search --onlyvisible --name '$title_pattern'" || fail "still open 15 s after a click on the close box"
settings="$settings_folder/UserCfg.txt"
# Saved before the window went; the program has ended when Wine has.
WINEPREFIX="$prefix" timeout 60 wineserver -w || fail "the program has not ended 60 s after its window went"
[ -f "$settings" ] || fail "no UserCfg.txt in $app_data\\Profchamp"
[ "$(grep -c $'\r$' "$settings" || true)" = 11 ] && [ "$(wc -l <"$settings")" = 11 ] ||
    fail "UserCfg.txt does not hold eleven CR LF lines"
[ ! -e "$install_folder/UserCfg.txt" ] || fail "UserCfg.txt written beside the program"

# The user's files as the newer build and the removal must leave them.
printf 'une sauvegarde\r\n' >"$settings_folder/UserCfg.txt.bak"
cp "$settings_folder/UserCfg.txt" "$work/UserCfg.txt"
cp "$settings_folder/UserCfg.txt.bak" "$work/UserCfg.txt.bak"
users_files_kept() {
    cmp -s "$settings_folder/UserCfg.txt" "$work/UserCfg.txt" || fail "UserCfg.txt changed or gone $1"
    cmp -s "$settings_folder/UserCfg.txt.bak" "$work/UserCfg.txt.bak" || fail "UserCfg.txt.bak changed or gone $1"
}

# Another build of the same version takes the installed one's place.
install "$work/profchamp-rebuilt.msi"
rebuilt_code="$(product_code)"
[ "$rebuilt_code" != "$code" ] || fail "the other build of $version kept the product code $code"
check_installed "$rebuilt_code" "$version"
users_files_kept "by another build of the same version"

install "$work/profchamp-newer.msi"
newer_code="$(product_code)"
[ "$newer_code" != "$rebuilt_code" ] || fail "the newer build kept the product code $rebuilt_code"
check_installed "$newer_code" "$newer"
users_files_kept "by the newer build's install"
# The older build refuses to go back over the newer one.
! wine msiexec /i "$(windows_path "$work/profchamp.msi")" /qn >"$work/msiexec.log" 2>&1 ||
    fail "the older build installed over the newer one"
[ "$(product_code)" = "$newer_code" ] || fail "the older build's refused install changed the entry"

# Removed as the installed programs' list removes it, silently.
wine msiexec /x "$newer_code" /qn >"$work/msiexec.log" 2>&1 || fail "msiexec /x $newer_code /qn: status $?"
[ -z "$(entries)" ] || fail "still listed after removal: $(entries)"
[ -z "$(entry_value "$newer_code" DisplayName)" ] || fail "the entry's key stays after removal"
[ -z "$(product_icon "$newer_code")" ] || fail "Windows Installer still knows the product"
[ ! -e "$install_folder" ] || fail "left after removal: $(find "$install_folder" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start-menu entry stays after removal"
wine_text reg query 'HKCU\Software\Profchamp' >/dev/null 2>&1 && fail "HKCU\\Software\\Profchamp stays after removal"
users_files_kept "by the removal"
[ "$(ls -A "$settings_folder" | tr '\n' ' ')" = "UserCfg.txt UserCfg.txt.bak " ] ||
    fail "the settings folder holds after removal: $(ls -A "$settings_folder" | tr '\n' ' ')"
echo "profchamp $version, again and $newer: installed per user, started from the Start menu, replaced by the same version and upgraded to one entry each time, removed leaving UserCfg.txt and its backup"
