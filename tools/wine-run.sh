#!/bin/sh
# Runs a Windows program under Wine in the build tree's own prefix, so that
# a first start installs nothing and leaves the user's ~/.wine alone.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${CORVANE_WINEPREFIX:-$here/build/wineprefix}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
if ! command -v wine >/dev/null 2>&1; then
    echo "wine-run: wine is not installed (see tools/install-deps.sh)" >&2
    exit 127
fi
mkdir -p "$WINEPREFIX"
exec wine "$@"
