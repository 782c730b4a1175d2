#!/bin/sh
# Installs the build into a temporary prefix and checks that it is laid out as
# a desktop program: the executable and its page in a private folder, a link in
# bin/, the launcher, a valid menu entry pointing at it, and the icon.
# Usage: install_layout.sh BUILD_DIR SOURCE_DIR CMAKE
set -eu
build=$1 src=$2 cmake=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A prefix with a blank and characters that the menu entry must escape.
prefix="$tmp/mes programmes \$HOME%u\`x"
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "install"; }
# Installing again over it must work too (the link is replaced).
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "second install"; }

private="$prefix/lib/profchamp"
[ -f "$private/profchamp" ] && [ ! -L "$private/profchamp" ] && [ -x "$private/profchamp" ] ||
  fail "executable in lib/profchamp"
cmp -s "$src/data/profchamp.html" "$private/profchamp.html" || fail "page beside the executable"
[ -x "$private/profchamp-launch" ] || fail "launcher"
cmp -s "$src/data/profchamp-launch" "$private/profchamp-launch" || fail "launcher content"
[ -f "$prefix/share/icons/hicolor/scalable/apps/profchamp.svg" ] || fail "icon"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/profchamp.svg" || fail "icon is not SVG"

# What a software centre and a Debian system look for.
metainfo="$prefix/share/metainfo/profchamp.metainfo.xml"
cmp -s "$src/data/profchamp.metainfo.xml" "$metainfo" || fail "AppStream entry"
grep -q '<launchable type="desktop-id">profchamp.desktop</launchable>' "$metainfo" ||
  fail "AppStream entry does not launch the menu entry"
[ -f "$prefix/share/doc/profchamp/copyright" ] || fail "copyright"
gzip -t "$prefix/share/doc/profchamp/changelog.gz" || fail "change log"
gzip -dc "$prefix/share/man/man1/profchamp.1.gz" | grep -q '^\.TH PROFCHAMP 1' || fail "manual page"

# bin/profchamp: a relative link, so the tree can move as a whole.
link="$prefix/bin/profchamp"
[ -L "$link" ] || fail "bin/profchamp is not a link"
[ "$(readlink "$link")" = "../lib/profchamp/profchamp" ] || fail "link target: $(readlink "$link")"
mv "$prefix" "$tmp/moved"
[ "$(readlink -f "$tmp/moved/bin/profchamp")" = "$(readlink -f "$tmp/moved/lib/profchamp/profchamp")" ] ||
  fail "link broken once the tree moves"
mv "$tmp/moved" "$prefix"

# The menu entry.
entry="$prefix/share/applications/profchamp.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Type)" = Application ] || fail "Type"
[ "$(key Terminal)" = false ] || fail "Terminal"
[ "$(key Icon)" = profchamp ] || fail "Icon"
case "$(key Categories)" in *Graphics\;*) ;; *) fail "Categories: no Graphics" ;; esac
case "$(key Categories)" in *Photography\;*) ;; *) fail "Categories: no Photography" ;; esac
[ -n "$(key 'Name\[fr\]')" ] && [ -n "$(key 'Comment\[fr\]')" ] || fail "French name and comment"
# Exec, read back the way a desktop reads it: unquote, undo the value's own
# escapes, then the escapes inside the quotes; it must be the launcher.
exec_value=$(key Exec)
case "$exec_value" in \"*\") ;; *) fail "Exec not quoted: $exec_value" ;; esac
exec_path=$(printf '%s\n' "$exec_value" |
  sed -e 's/^"//' -e 's/"$//' -e 's/%%/%/g' -e 's/\\\\/\\/g' -e 's/\\\([`"$\\]\)/\1/g')
[ "$exec_path" = "$private/profchamp-launch" ] || fail "Exec is $exec_path"

# The page needs nothing from outside: no fetched file, style sheet or script.
page="$private/profchamp.html"
grep -q '<svg' "$page" || fail "page without its figure"
if grep -nE '<(script|link|img|iframe|object)\b|@import|src=|url\([^#]|href="[^#]' "$page"; then
  fail "page refers to something outside itself"
fi
echo "install layout: ok"
