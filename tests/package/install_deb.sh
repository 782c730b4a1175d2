#!/usr/bin/env bash
# The Debian package as a user meets it: made by scripts/package on this
# machine, installed with apt-get into a throwaway Debian root of the release
# named (debootstrap minbase, kept between runs so that only the first one
# downloads it), started there in an empty folder on this test's own X
# server, closed, its eleven lines checked, then removed, leaving no file of
# it behind.
# Usage: install_deb.sh SOURCE_DIR ROOT_DIR RELEASE   (RELEASE: bookworm, trixie)
set -euo pipefail
src=$1 root=$2 release=$3
source "$src/tests/lib/debian_root.sh"

debian_root_skip_unless_possible "the machine that made it installs the package"

tmp=$(mktemp -d)
pids=()    # the installed program's run
helpers=() # the desktop's
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for ((i = ${#helpers[@]} - 1; i >= 0; i--)); do kill "${helpers[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp" "$root/tmp/dist" "$root/tmp/travail"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
in_root() { debian_root_run "$root" "$@"; }
# within, start_desktop.
source "$src/tests/lib/desktop.sh"

"$src/scripts/package" >"$tmp/package.log" 2>&1 || { cat "$tmp/package.log"; fail "scripts/package"; }
debs=("$src"/dist/profchamp_*_amd64.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no package in dist/"

debian_root_make "$release" "$root" "$tmp/debootstrap.log" || fail "the Debian $release root"

# Installed as a user would, from the file, with its dependencies.
mkdir -p "$root/tmp/dist"
cp "$deb" "$root/tmp/dist/"
name=$(basename "$deb")
install() { in_root sh -c "cd /tmp && apt-get install -y -q --no-install-recommends ./dist/$name" >"$tmp/install.log" 2>&1; }
if ! install; then
  # The lists kept from an earlier run may name versions the archive has since replaced.
  in_root apt-get update -qq >/dev/null 2>&1 || true
  install || { tail -n 30 "$tmp/install.log"; fail "apt-get install ./dist/$name"; }
fi
echo "Installed with: $(grep -c '^Setting up' "$tmp/install.log") packages set up"
in_root dpkg-query -W -f='${Status}\n' profchamp | grep -q 'install ok installed' || fail "profchamp not installed"
in_root dpkg-query -W -f='${Status}\n' fonts-liberation2 | grep -q 'install ok installed' ||
  fail "the metric-compatible font did not come along"
# Wayland sessions get the toolkit's Wayland plugin with the recommended
# packages; installed without them, as here, the window still opens (below).
dpkg-deb -f "$deb" Recommends | tr ',' '\n' | grep -qx ' *qt6-wayland' || fail "qt6-wayland is not recommended"
if in_root dpkg-query -W -f='${Status}\n' qt6-wayland 2>/dev/null | grep -q 'install ok installed'; then
  fail "qt6-wayland came along although recommended packages were left out"
fi
[ "$(readlink -f "$root/usr/bin/profchamp")" = "$root/usr/lib/profchamp/profchamp" ] || fail "/usr/bin/profchamp"
launcher=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$root/usr/share/applications/profchamp.desktop")
[ "$launcher" = /usr/lib/profchamp/profchamp-launch ] && [ -x "$root$launcher" ] || fail "menu entry runs '$launcher'"

# A virtual screen and a window manager, so that Alt+F4 closes the window
# (the installed program reaches the X server through its abstract socket).
start_desktop "$tmp"

mkdir -p "$root/tmp/travail"
# Started by the root's own runner, not a function: its id is the one to stop.
"$src/tests/lib/in_debian_root" "$root" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=/tmp \
  sh -c 'cd /tmp/travail && exec profchamp' >"$tmp/program.log" 2>&1 &
program=$!
pids+=("$program")
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Profondeur de champ' | head -n1) ||
  { cat "$tmp/program.log"; fail "the installed program shows no window"; }
within 100 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q =" || fail "window not managed"
timeout 10 xdotool windowactivate --sync "$window" || fail "window not activated"
xdotool key --clearmodifiers alt+F4
within 200 sh -c "! kill -0 $program 2>/dev/null" || fail "the window did not close"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || { cat "$tmp/program.log"; fail "exit status $status"; }

settings="$root/tmp/travail/UserCfg.txt"
[ -f "$settings" ] || fail "no UserCfg.txt in the working folder"
[ "$(wc -l <"$settings")" -eq 11 ] || fail "not eleven lines"
[ "$(grep -c $'\r$' "$settings")" -eq 11 ] || fail "lines not ended by CR LF"

# Removed with what it brought along: none of its files stay.
dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | grep -v '/$' >"$tmp/files"
in_root apt-get purge -y -q --autoremove profchamp >"$tmp/purge.log" 2>&1 || { cat "$tmp/purge.log"; fail "apt-get purge"; }
left=()
while read -r file; do
  [ -e "$root$file" ] || [ -L "$root$file" ] && left+=("$file")
done <"$tmp/files"
for dir in /usr/lib/profchamp /usr/share/doc/profchamp; do
  [ -e "$root$dir" ] && left+=("$dir")
done
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
in_root dpkg-query -W -f='${Status}\n' fonts-liberation2 2>/dev/null | grep -q 'install ok installed' &&
  fail "its dependencies stayed"
echo "package installed, run, closed and removed: ok"
