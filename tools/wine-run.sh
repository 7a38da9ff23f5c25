#!/bin/sh
# Runs a Windows program under Wine in the build tree's own prefix, so that
# a first start installs nothing and leaves the user's ~/.wine alone. The
# prefix uses Wine's virtual desktop: it draws frames and captions where no
# window manager runs, and hides windows without waiting for one.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${CORVANE_WINEPREFIX:-$here/build/wineprefix}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
if ! command -v wine >/dev/null 2>&1; then
    echo "wine-run: wine is not installed (tools/install-deps.sh installs it)" >&2
    exit 127
fi

mkdir -p "$WINEPREFIX"
(
    flock 9
    if [ ! -f "$WINEPREFIX/.corvane-ready" ]; then
        wineboot --init >/dev/null 2>&1 || { echo "wine-run: wineboot failed in $WINEPREFIX" >&2; exit 1; }
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "${CORVANE_DESKTOP_SIZE:-1280x1024}" /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.corvane-ready"
    fi
    # Wine draws the caption buttons with Marlett, which it ships but does not
    # put into a new prefix; without it the buttons show letters.
    fonts="$WINEPREFIX/drive_c/windows/Fonts"
    if [ ! -f "$fonts/marlett.ttf" ]; then
        for dir in /usr/share/wine/fonts /usr/lib/wine/fonts /opt/wine-stable/share/wine/fonts; do
            [ -f "$dir/marlett.ttf" ] && mkdir -p "$fonts" && cp "$dir/marlett.ttf" "$fonts/" && break
        done
        [ -f "$fonts/marlett.ttf" ] ||
            { echo "wine-run: Wine's marlett.ttf not found (Debian package fonts-wine)" >&2; exit 1; }
    fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
