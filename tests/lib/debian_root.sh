# Sourced by the tests that need a Debian system of their own (bash): a
# minbase root made once with debootstrap and kept, so that only the first run
# downloads it, and commands run inside it as root.

# Ends the test as skipped (77) where no root can be made and entered: without
# root, or already inside one of these roots, where $1 says who does it instead.
debian_root_skip_unless_possible() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: making and entering a Debian root (debootstrap, chroot) needs root"
    exit 77
  fi
  if [ -n "${PROFCHAMP_INSIDE_ROOT:-}" ]; then
    echo "SKIP: already inside a throwaway Debian root; $1"
    exit 77
  fi
}

# The Debian archive this machine installs from: the first one of its sources.
debian_root_mirror() {
  local mirror
  mirror=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1)
  [ -n "$mirror" ] ||
    mirror=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\).*/\2/p' /etc/apt/sources.list 2>/dev/null |
      head -n1)
  echo "$mirror"
}

# Unmounts whatever is mounted below a folder, deepest first.
debian_root_unmount_below() {
  awk -v top="$1/" 'index($2, top) == 1 {print $2}' /proc/mounts | sort -r | while read -r point; do
    umount -l "$point" || true
  done
}

# debian_root_make RELEASE ROOT LOG: makes ROOT, a minbase Debian RELEASE
# (bookworm, trixie) that installs from the same archive and suites as this
# machine (updates and security too), unless an earlier run made it whole.
debian_root_make() {
  local release=$1 root=$2 log=$3 mirror here file
  [ -f "$root/.profchamp-root-ready" ] && return 0
  mirror=$(debian_root_mirror)
  [ -n "$mirror" ] || { echo "no Debian archive configured on this machine" >&2; return 1; }
  here=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  echo "Making the Debian $release root in $root from $mirror (first run only)"
  # An interrupted debootstrap may leave its /proc mounted there: never
  # delete through a mount point.
  debian_root_unmount_below "$root"
  rm -rf --one-file-system "$root"
  debootstrap --variant=minbase "$release" "$root" "$mirror" >"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; echo "debootstrap $release failed" >&2; return 1; }
  # This machine's package entries (not its source entries), for that release.
  if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
    rm -f "$root/etc/apt/sources.list"
    for file in /etc/apt/sources.list.d/*.sources; do
      grep -q '^Types:.*\bdeb\b' "$file" || continue
      sed "s/\b$here\b/$release/g" "$file" >"$root/etc/apt/sources.list.d/${file##*/}"
    done
  fi
  debian_root_run "$root" apt-get update -qq >>"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; echo "apt-get update in the $release root failed" >&2; return 1; }
  touch "$root/.profchamp-root-ready"
}

# debian_root_run ROOT COMMAND...: COMMAND inside ROOT (see in_debian_root).
debian_root_run() {
  "${BASH_SOURCE[0]%/*}/in_debian_root" "$@"
}
