#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own Wine prefix, made on
# first use: the user's ~/.wine is never touched, and a test sees the same
# fresh Windows every time the build tree is new.
# Usage: under_wine.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# With PROFCHAMP_WINE_DISPLAY=1 the program gets the caller's X display, and
# a prefix made so runs Qt on Windows' own platform rather than offscreen.
set -euo pipefail
prefix="$1"
shift

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No offer to install Mono or Gecko: nothing here needs them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win64

# The 64-bit loader itself: the generic wine command complains, on every run,
# that the 32-bit one is missing.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine

ready="$prefix/profchamp-prefix-ready"
if [ ! -f "$ready" ]; then
    mkdir -p "$prefix"
    # Tests run in parallel: one of them makes the prefix, the others wait.
    exec 9>"$prefix.lock"
    flock 9
    if [ ! -f "$ready" ]; then
        (
            unset DISPLAY
            "$wine" wineboot --init >/dev/null 2>&1
            # The window is designed in Arial, which a fresh prefix lacks:
            # Liberation Sans has the same metrics.
            "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f >/dev/null 2>&1
            # Wine's own fonts (fonts-wine): Marlett draws the caption's buttons.
            cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
            # Windows draw their own caption and close box, as on Windows,
            # whatever the X window manager.
            "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
            # Wine hands no QT_* variable on to Windows programs: the
            # prefix's own environment carries them. A prefix for tests runs Qt
            # offscreen, with its log and the tests' output on stderr and
            # stdout rather than the debugger's channel; one made for showing
            # windows keeps Windows' own platform.
            if [ "${PROFCHAMP_WINE_DISPLAY:-}" != 1 ]; then
                # Offscreen, Qt reads the fonts of one folder and knows no
                # substitutes: Liberation Sans alone stands for Arial there.
                mkdir -p "$prefix/drive_c/test-fonts"
                cp /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf "$prefix/drive_c/test-fonts/"
                for setting in QT_QPA_PLATFORM=offscreen QT_FORCE_STDERR_LOGGING=1 'QT_QPA_FONTDIR=C:\test-fonts'; do
                    "$wine" reg add 'HKCU\Environment' /v "${setting%%=*}" /d "${setting#*=}" /f >/dev/null 2>&1
                done
            fi
            wineserver -w
        )
        touch "$ready"
    fi
    exec 9>&-
fi

# Tests run offscreen, whatever display the caller has; only a caller that
# means to show windows keeps its own.
[ "${PROFCHAMP_WINE_DISPLAY:-}" = 1 ] || unset DISPLAY
exec "$wine" "$@"
