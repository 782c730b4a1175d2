#!/usr/bin/env bash
# The Linux suite on Debian 13 as a new user meets it: a clean clone of this
# checkout's committed state, in a throwaway Debian 13 root (debootstrap
# minbase, kept between runs so that only the first one downloads it and the
# set-up), built and tested there through the README's own command,
# scripts/test, told that it runs inside the root (as built only: no
# sanitizer pass, no further root, no Windows build).
# Usage: suite_in_root.sh SOURCE_DIR ROOT_DIR LOG
set -euo pipefail
src=$1 root=$2 log=$3
source "$src/tests/lib/debian_root.sh"

debian_root_skip_unless_possible "the machine that made it runs the suite there"
# What is tested is the committed state, as a clone gives it.
if ! command -v git >/dev/null; then
  echo "SKIP: git is not installed (scripts/deps installs it); this test clones the checkout"
  exit 77
fi
if ! git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  echo "SKIP: $src is not a git checkout (a tree unpacked from an archive, say); this test clones the checkout's committed state"
  exit 77
fi
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

debian_root_make trixie "$root" "$log" || fail "the Debian 13 root"

clone="$root/work/profchamp"
rm -rf "$clone"
mkdir -p "$root/work"
git clone --quiet --no-hardlinks "$src" "$clone" || fail "git clone $src"
echo "Testing $(git -C "$clone" log -1 --format='%h %s') on $(cat "$root/etc/debian_version")"

status=0
debian_root_run "$root" bash -c 'cd /work/profchamp && PROFCHAMP_INSIDE_ROOT=1 scripts/test' >"$log" 2>&1 || status=$?
grep -E '^(Test project|[0-9]+% tests passed|Total Test time)|\*\*\*|Skipped|SKIP' "$log" || true
[ "$status" -eq 0 ] || { tail -n 80 "$log"; fail "scripts/test inside the Debian 13 root (the whole output: $log)"; }
echo "Linux suite on Debian 13: ok"
