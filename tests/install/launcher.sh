#!/bin/sh
# The desktop launcher: starts the calculator (here a stand-in that records
# where it runs) from the user's settings folder, created when missing.
# Usage: launcher.sh LAUNCHER
set -eu
launcher=$1

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

app="$tmp/installé/lib/profchamp"
mkdir -p "$app"
cp "$launcher" "$app/profchamp-launch"
printf '#!/bin/sh\npwd -P > "$RECORD"\n' >"$app/profchamp"
chmod +x "$app/profchamp-launch" "$app/profchamp"

# launch NAME HOME XDG_CONFIG_HOME(or "-" for unset) EXPECTED_DIR [COMMAND]
launch() {
  name=$1 home=$2 xdg=$3 expected=$4 command=${5:-$app/profchamp-launch}
  record="$tmp/where"
  rm -f "$record"
  mkdir -p "$home" "$tmp/ailleurs"
  if [ "$xdg" = - ]; then
    (cd "$tmp/ailleurs" && env -u XDG_CONFIG_HOME HOME="$home" RECORD="$record" "$command") || fail "$name: exit $?"
  else
    (cd "$tmp/ailleurs" && env HOME="$home" XDG_CONFIG_HOME="$xdg" RECORD="$record" "$command") || fail "$name: exit $?"
  fi
  [ -f "$record" ] || fail "$name: the program did not start"
  [ "$(cat "$record")" = "$(cd "$expected" && pwd -P)" ] || fail "$name: ran in $(cat "$record"), not $expected"
}

launch "default" "$tmp/home" - "$tmp/home/.config/profchamp"
launch "empty variable" "$tmp/home" "" "$tmp/home/.config/profchamp"
launch "relative variable, ignored" "$tmp/home" "rel" "$tmp/home/.config/profchamp"
[ ! -e "$tmp/ailleurs/rel" ] || fail "a relative folder was created"
launch "own config folder" "$tmp/home" "$tmp/ma config" "$tmp/ma config/profchamp"
launch "blanks in the home folder" "$tmp/ma maison" - "$tmp/ma maison/.config/profchamp"

# Existing settings stay as they are.
printf '8\r\n' >"$tmp/home/.config/profchamp/UserCfg.txt"
launch "existing folder" "$tmp/home" - "$tmp/home/.config/profchamp"
[ "$(cat "$tmp/home/.config/profchamp/UserCfg.txt")" = "$(printf '8\r')" ] || fail "settings touched"

# Through a link elsewhere, or by a relative path, it still finds the program.
mkdir -p "$tmp/bin"
ln -s "$app/profchamp-launch" "$tmp/bin/lanceur"
launch "through a link" "$tmp/home" - "$tmp/home/.config/profchamp" "$tmp/bin/lanceur"
(cd "$app" && env -u XDG_CONFIG_HOME HOME="$tmp/home" RECORD="$tmp/where" ./profchamp-launch) || fail "relative path: exit $?"
[ "$(cat "$tmp/where")" = "$(cd "$tmp/home/.config/profchamp" && pwd -P)" ] || fail "relative path"

# No settings folder possible: the calculator still starts, where it was.
: >"$tmp/fichier"
(cd "$tmp/ailleurs" && env -u XDG_CONFIG_HOME HOME="$tmp/fichier" RECORD="$tmp/where" "$app/profchamp-launch" 2>/dev/null) ||
  fail "unusable home: exit $?"
[ "$(cat "$tmp/where")" = "$(cd "$tmp/ailleurs" && pwd -P)" ] || fail "unusable home: ran in $(cat "$tmp/where")"
echo "launcher: ok"
