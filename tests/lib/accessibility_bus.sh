# Sourced after scratch.sh by the end-to-end scripts (bash) that read the
# real program over the accessibility bus: `python`, skip(), a skip where
# either bus cannot be had, and start_session_bus.

# Debian's AT-SPI bindings (and Orca) go with Debian's interpreter, whatever
# python3 comes first in the PATH.
python=/usr/bin/python3
skip() { echo "SKIP: $*"; exit 77; }

command -v dbus-launch >/dev/null 2>&1 || skip "no dbus-launch (Debian package dbus-x11)"
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || skip "no accessibility bus (Debian package at-spi2-core)"

# A session bus of the test's own, ended at exit; the accessibility bus
# starts on demand.
start_session_bus() {
    eval "$(dbus-launch --sh-syntax)"
    helpers+=("$DBUS_SESSION_BUS_PID")
}
